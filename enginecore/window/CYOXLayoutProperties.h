#pragma once
// The editable properties of a layout record, in declaration order. A window wraps
// them in its "WndLayout" group; render objects in their own.

#include <span>

#include "window/YOXPropertyDecl.h"

std::span<const YOXPropertyDecl> YOXLayoutPropertyDecls();
