#pragma once
// The resource number of a program's own icon: the .rc files put the icon there, and the window
// class takes it from the executable. A macro, because the resource compiler reads it too.

#define VELKOR_PROGRAM_ICON 1
