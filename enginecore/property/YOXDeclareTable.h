#pragma once
// Replays a property table (YOXPropertyDecl) into a property sink: the record types whose
// declarations are kept as data (the layout record) describe themselves through this.

#include <span>

#include "property/CIEditHook.h"
#include "window/YOXPropertyDecl.h"

// Declares every entry of decls against record. Entries that take the caller's callback
// get callback and userData; the others get none.
void YOXDeclareTable(CIEditHook* sink, std::span<const YOXPropertyDecl> decls, void* record,
                     PropertyChangeCallback callback = nullptr, void* userData = nullptr);
