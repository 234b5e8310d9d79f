#pragma once
// Stored form of a layout record; which fields exist depends on the archive version.

class CIArchive;
class CYOXLayout;

// Reads or writes layout by the archive's mode. Returns false when a field could not be
// transferred.
bool YOXSerialLayout(CIArchive& ar, CYOXLayout& layout);
