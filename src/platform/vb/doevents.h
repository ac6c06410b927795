#pragma once
// VB's DoEvents: lets the window system deliver pending events during a
// long operation. Does nothing when no application object exists.

namespace vb {

void DoEvents();

} // namespace vb
