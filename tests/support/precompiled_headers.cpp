// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing of its own: the library exists to precompile the headers the tests of windows share.
