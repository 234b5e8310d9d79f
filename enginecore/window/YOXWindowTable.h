#pragma once
// The attribute table shared by every window (built from the first window that needs it).

class CYOXEditHook;
class CYOXWindow;

// The table as it is (possibly still empty).
CYOXEditHook& YOXWindowTable();
// The table, built from window when still empty and bound to it.
CYOXEditHook& YOXWindowAttributeTable(CYOXWindow& window);
