#pragma once
// WndArray: a growable list of windows, as scripts and window lists use it.

#include <vector>

class CYOXWindow;
using WndArray = std::vector<CYOXWindow*>;
