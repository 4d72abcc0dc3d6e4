// SPDX-License-Identifier: GPL-3.0-or-later
// Prints what a screen reader finds of one application over AT-SPI: every object under the
// application's root, depth first, one line each with tab-separated fields
//   depth  role  states  x,y,w,h  name  description  labelled-by
// (extents on the screen; labelled-by is the names of the labels that name the object, joined
// by "|"; tabs, line breaks and backslashes in texts escaped as \t \n \\). The children of an
// object that is not showing are left out: nothing under it can be on the screen.
// Exits with 2 while no application of that name is registered, so a caller can wait for it.
//
// With --listen EVENT..., it registers for those events as a screen reader does (Qt's bridge
// sends only the events someone listens to) and prints each one as it comes, until it is stopped:
//   interface.member  detail
// for instance "Object.PropertyChange accessible-description".

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusVariant>
#include <QList>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <vector>

namespace {

// Both parts are needed to reach an object: the path is unique only within the program that owns
// the bus name. The field order here and in the structs below is the order on the wire.
struct ObjectRef {
    QString service;
    QDBusObjectPath path;
};

struct Extents {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Relation {
    uint type = 0;
    QList<ObjectRef> targets;
};

}  // namespace

// The macro specialises a Qt template, so it has to stand outside any namespace and before the
// types are registered in main().
Q_DECLARE_METATYPE(ObjectRef)
Q_DECLARE_METATYPE(Extents)
Q_DECLARE_METATYPE(Relation)

QDBusArgument& operator<<(QDBusArgument& argument, const ObjectRef& ref) {
    argument.beginStructure();
    argument << ref.service << ref.path;
    argument.endStructure();
    return argument;
}

// Has to read the fields in the order the operator above writes them, as a D-Bus structure carries
// no field names.
const QDBusArgument& operator>>(const QDBusArgument& argument, ObjectRef& ref) {
    argument.beginStructure();
    argument >> ref.service >> ref.path;
    argument.endStructure();
    return argument;
}

// This program only receives these structures, but qDBusRegisterMetaType() needs both directions,
// and Qt works out a type's D-Bus signature by writing a sample of it.
QDBusArgument& operator<<(QDBusArgument& argument, const Extents& extents) {
    argument.beginStructure();
    argument << extents.x << extents.y << extents.width << extents.height;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Extents& extents) {
    argument.beginStructure();
    argument >> extents.x >> extents.y >> extents.width >> extents.height;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const Relation& relation) {
    argument.beginStructure();
    argument << relation.type << relation.targets;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Relation& relation) {
    argument.beginStructure();
    // The list is read by Qt's own list operator, which calls the one for ObjectRef on each
    // element.
    argument >> relation.type >> relation.targets;
    argument.endStructure();
    return argument;
}

namespace {

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kComponent = QStringLiteral("org.a11y.atspi.Component");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

constexpr uint kLabelledBy = 2;  // AT-SPI's relation type
constexpr int kShowingBit = 25;

// The states a test asks about, by their place in AT-SPI's state bit set.
struct StateName {
    int bit;
    const char* name;
};
constexpr StateName kStates[] = {
    {1, "active"}, {8, "enabled"},   {11, "focusable"},        {12, "focused"},
    {16, "modal"}, {23, "selected"}, {kShowingBit, "showing"}, {30, "visible"},
};

// The state set comes as 32-bit words, lowest first: bit 25 is in word 0, and bit 40 would be bit
// 8 of word 1. A word that was not sent counts as zeros, so after a failed call no state is set.
bool hasState(const QList<uint>& words, int bit) {
    const auto word = static_cast<qsizetype>(bit / 32);
    return word < words.size() && ((words.at(word) >> (bit % 32)) & 1u) != 0;
}

// The names come in the order of the table: a first word of 0x02000100 has bits 8 and 25 set and
// gives "enabled,showing". A lone "-" stands for none, so the field is not empty.
QString stateNames(const QList<uint>& words) {
    QStringList names;
    for (const StateName& state : kStates) {
        if (hasState(words, state.bit)) {
            names << QLatin1String(state.name);
        }
    }
    return names.isEmpty() ? QStringLiteral("-") : names.join(QLatin1Char(','));
}

QString escaped(QString text) {
    // Backslashes go first; done later, this step would double those that the other replacements
    // put in.
    return text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\t'), QStringLiteral("\\t"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
        .replace(QLatin1Char('\r'), QStringLiteral("\\r"));
}

// Waits for the reply and gives the fallback on an error or a reply of another type. An object
// that goes away during the snapshot therefore costs its own fields and does not end the run.
template <typename T>
T valueOr(QDBusPendingReply<T> reply, T fallback) {
    reply.waitForFinished();
    return reply.isValid() ? reply.value() : fallback;
}

// The standard Get call wraps a property's value in a variant, which is opened here. A failed call
// gives an empty text.
QString textOf(QDBusPendingReply<QDBusVariant> reply) {
    reply.waitForFinished();
    return reply.isValid() ? reply.value().variant().toString() : QString();
}

QString extentsText(QDBusPendingReply<Extents> reply) {
    reply.waitForFinished();
    // An object that does not answer for its place on the screen gets "-", which cannot be
    // mistaken for a box at 0,0.
    if (!reply.isValid()) {
        return QStringLiteral("-");
    }
    const Extents box = reply.value();
    return QStringLiteral("%1,%2,%3,%4").arg(box.x).arg(box.y).arg(box.width).arg(box.height);
}

struct Node {
    ObjectRef ref;
    int depth = 0;
    QString role;
    QString states;
    QString extents;
    QString name;
    QString description;
    QList<ObjectRef> labels;
    QStringList labelNames;
    // Indexes into the tree's `nodes_`, not pointers, because that vector moves its elements as it
    // grows.
    std::vector<std::size_t> children;
};

// Asks every object of one level of the tree at once, since a reply takes a round trip through
// the bus and the program, and a snapshot is taken many times a second.
class Tree {
public:
    explicit Tree(const QDBusConnection& bus) : bus_(bus) {}

    // Sends the call and returns at once. The waiting is left to whoever reads the reply, which
    // lets many calls be under way together.
    QDBusPendingCall call(const ObjectRef& object, const QString& interface, const QString& method,
                          const QVariantList& arguments = {}) const {
        QDBusMessage message =
            QDBusMessage::createMethodCall(object.service, object.path.path(), interface, method);
        message.setArguments(arguments);
        return bus_.asyncCall(message);
    }

    QDBusPendingCall property(const ObjectRef& object, const QString& name) const {
        return call(object, kProperties, QStringLiteral("Get"), {kAccessible, name});
    }

    QList<ObjectRef> children(const ObjectRef& object) const {
        return valueOr(QDBusPendingReply<QList<ObjectRef>>(
                           call(object, kAccessible, QStringLiteral("GetChildren"))),
                       QList<ObjectRef>());
    }

    QString name(const ObjectRef& object) const {
        return textOf(property(object, QStringLiteral("Name")));
    }

    // Meant for one use per tree: the first level is index 0, which is the application only while
    // `nodes_` starts out empty.
    void read(const ObjectRef& application) {
        add(application, 0);
        std::vector<std::size_t> level{0};
        while (!level.empty()) {
            level = readLevel(level);
        }
        // Label names are asked for once the tree is complete. The label is asked directly, so its
        // name is found even if it lies in a part that was left out.
        for (Node& node : nodes_) {
            for (const ObjectRef& label : node.labels) {
                node.labelNames << name(label);
            }
        }
    }

    // The nodes are stored level by level, and following the children's indexes restores
    // depth-first order. If node 0 has children 1 and 2, and 1 has child 3, the lines come out as
    // 0, 1, 3, 2.
    void print(QTextStream& out, std::size_t index = 0) const {
        const Node& node = nodes_.at(index);
        out << node.depth << '\t' << node.role << '\t' << node.states << '\t' << node.extents
            << '\t' << escaped(node.name) << '\t' << escaped(node.description) << '\t'
            << escaped(node.labelNames.join(QLatin1Char('|'))) << '\n';
        for (std::size_t child : node.children) {
            print(out, child);
        }
    }

private:
    // The fields have to stay in the order in which readLevel() lists its calls, since they are
    // filled by position.
    struct Pending {
        QDBusPendingReply<QString> role;
        QDBusPendingReply<QList<uint>> states;
        QDBusPendingReply<Extents> extents;
        QDBusPendingReply<QDBusVariant> name;
        QDBusPendingReply<QDBusVariant> description;
        QDBusPendingReply<QList<Relation>> relations;
        QDBusPendingReply<QList<ObjectRef>> children;
    };

    void add(const ObjectRef& ref, int depth) {
        Node node;
        node.ref = ref;
        node.depth = depth;
        nodes_.push_back(node);
    }

    // Works in two passes: the first sends the calls for all objects of the level, the second
    // collects the answers. Waiting inside the first loop would bring back a round trip for every
    // single call. Returns the indexes of the next level, empty at the bottom of the tree.
    std::vector<std::size_t> readLevel(const std::vector<std::size_t>& level) {
        std::vector<Pending> pending;
        for (std::size_t index : level) {
            const ObjectRef& object = nodes_.at(index).ref;
            pending.push_back({
                call(object, kAccessible, QStringLiteral("GetRoleName")),
                call(object, kAccessible, QStringLiteral("GetState")),
                call(object, kComponent, QStringLiteral("GetExtents"), {0u}),  // on the screen
                property(object, QStringLiteral("Name")),
                property(object, QStringLiteral("Description")),
                call(object, kAccessible, QStringLiteral("GetRelationSet")),
                call(object, kAccessible, QStringLiteral("GetChildren")),
            });
        }
        std::vector<std::size_t> next;
        for (std::size_t i = 0; i < level.size(); ++i) {
            Pending& answers = pending.at(i);
            const std::size_t index = level.at(i);
            const QList<uint> states = valueOr(answers.states, QList<uint>());
            const QList<ObjectRef> children = valueOr(answers.children, QList<ObjectRef>());
            Node& node = nodes_.at(index);
            // Copied now, because `node` refers into `nodes_` and add() below may move the
            // elements. For the same reason the loop over the children looks the node up again
            // each time.
            const int depth = node.depth;
            node.role = valueOr(answers.role, QStringLiteral("?"));
            node.states = stateNames(states);
            node.extents = extentsText(answers.extents);
            node.name = textOf(answers.name);
            node.description = textOf(answers.description);
            for (const Relation& relation : valueOr(answers.relations, QList<Relation>())) {
                if (relation.type == kLabelledBy) {
                    node.labels << relation.targets;
                }
            }
            // The application's root is exempt, so its windows are read whether or not it reports
            // itself as showing. For other objects the children already asked for are dropped.
            if (depth > 0 && !hasState(states, kShowingBit)) {
                continue;
            }
            for (const ObjectRef& child : children) {
                // The size before add() is the index the child is about to get, so both lines have
                // to come before it.
                nodes_.at(index).children.push_back(nodes_.size());
                next.push_back(nodes_.size());
                add(child, depth + 1);
            }
        }
        return next;
    }

    QDBusConnection bus_;
    std::vector<Node> nodes_;
};

// Prints every AT-SPI event signal that arrives, one line each.
class EventListener final : public QObject {
    Q_OBJECT

public Q_SLOTS:
    void heard(const QDBusMessage& message) {
        const QString kind = message.interface().section(QLatin1Char('.'), -2);
        // The first argument of an event signal is its detail; a signal without arguments prints
        // an empty one.
        const QString detail =
            message.arguments().isEmpty() ? QString() : message.arguments().at(0).toString();
        std::printf("%s.%s %s\n", qPrintable(kind), qPrintable(message.member()),
                    qPrintable(detail));
        // Output to a pipe is buffered in blocks, so without the flush a waiting reader would see
        // events late or, if the program is stopped, not at all.
        std::fflush(stdout);
    }
};

int listen(QDBusConnection bus, const QStringList& events) {
    static EventListener listener;
    for (const QString& interface : {QStringLiteral("org.a11y.atspi.Event.Object"),
                                     QStringLiteral("org.a11y.atspi.Event.Focus"),
                                     QStringLiteral("org.a11y.atspi.Event.Window")}) {
        // Empty service, path and signal name match any sender, object and member of the
        // interface. The connections come before the registrations below, so an event that follows
        // at once is not missed.
        bus.connect(QString(), QString(), interface, QString(), &listener,
                    SLOT(heard(QDBusMessage)));
    }
    QDBusInterface registry(QStringLiteral("org.a11y.atspi.Registry"),
                            QStringLiteral("/org/a11y/atspi/registry"),
                            QStringLiteral("org.a11y.atspi.Registry"), bus);
    for (const QString& event : events) {
        // Waits for the registry's answer. One refused event ends the program with 1, so a caller
        // never listens to just part of what it asked for.
        const QDBusMessage reply = registry.call(QStringLiteral("RegisterEvent"), event);
        if (reply.type() == QDBusMessage::ErrorMessage) {
            std::fprintf(stderr, "atspi_tree: cannot listen to %s: %s\n", qPrintable(event),
                         qPrintable(reply.errorMessage()));
            return 1;
        }
    }
    // Tells the caller that the registrations are done, so it can start causing events; before
    // this line they might go unseen.
    std::printf("listening\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const bool listening = arguments.size() > 2 && arguments.at(1) == QLatin1String("--listen");
    if (arguments.size() != 2 && !listening) {
        std::fprintf(stderr, "usage: atspi_tree APPLICATION-NAME | --listen EVENT...\n");
        return 1;
    }
    // Has to be done before the first reply holding these types is read. The lists are types of
    // their own to Qt and need registering as well.
    qDBusRegisterMetaType<ObjectRef>();
    qDBusRegisterMetaType<QList<ObjectRef>>();
    qDBusRegisterMetaType<Extents>();
    qDBusRegisterMetaType<Relation>();
    qDBusRegisterMetaType<QList<Relation>>();

    // The session bus only tells where the accessibility bus is.
    QDBusInterface launcher(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                            QStringLiteral("org.a11y.Bus"), QDBusConnection::sessionBus());
    const QDBusReply<QString> address = launcher.call(QStringLiteral("GetAddress"));
    if (!address.isValid()) {
        std::fprintf(stderr, "atspi_tree: no accessibility bus: %s\n",
                     qPrintable(address.error().message()));
        return 1;
    }
    // "a11y" is just Qt's name for this connection within the process.
    const QDBusConnection bus =
        QDBusConnection::connectToBus(address.value(), QStringLiteral("a11y"));
    if (!bus.isConnected()) {
        std::fprintf(stderr, "atspi_tree: cannot connect to %s\n", qPrintable(address.value()));
        return 1;
    }

    if (listening) {
        return listen(bus, arguments.mid(2));
    }
    Tree tree(bus);
    // The registry's root object is the desktop, and its children are the registered applications.
    const ObjectRef desktop{QStringLiteral("org.a11y.atspi.Registry"),
                            QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))};
    for (const ObjectRef& app : tree.children(desktop)) {
        // The first application of that name is taken, and the others are not looked at.
        if (tree.name(app) == arguments.at(1)) {
            tree.read(app);
            // The stream writes out what it still holds when it is destroyed on return.
            QTextStream out(stdout);
            tree.print(out);
            return 0;
        }
    }
    // Also reached when the registry did not answer, as children() then gives an empty list; to a
    // caller that waits, this looks the same as an application not yet there.
    return 2;
}

#include "atspi_tree.moc"
