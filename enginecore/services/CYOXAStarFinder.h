#pragma once
// CYOXAStarFinder: shortest routes on a grid of int32 cells (A* with 4 or 8 neighbours).
// A cell whose value is greater than the collision threshold is blocked. Straight steps
// cost 10, diagonal steps 14; the estimate is the plain cell distance to the goal. Among
// open cells of equal cost the one added last is expanded first, so routes are the same
// from run to run.
//
// The finder keeps its own copy of the map: a script may free or refill its buffer
// after loading it.
//
// CYOXPathLineMgr: the process's predefined polylines (YOXPathLine), added by scripts or
// loaded from a configuration table whose columns are the path ID, a free integer and
// then one point per column written "x|y".

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <tuple>
#include <vector>

#include "common/YOXPoint.h"
#include "script/YOXPointList.h"
#include "script/YOXScriptArray.h"

class IYOXAlloc;
class CYOXDBConfig;

class CYOXAStarFinder {
public:
    // Largest map accepted (cells).
    static constexpr int64_t kMaxCells = int64_t{1} << 26;

    CYOXAStarFinder() = default;

    // Copies width × height int32 cells (row by row) from the buffer. False when the
    // buffer is missing or too small, or a size is negative or too large.
    bool loadMapFromMemory(const IYOXAlloc* buffer, int width, int height, int collision);
    bool LoadMap(const int32_t* cells, int width, int height, int collision);
    void setCollision(int value) { m_nCollision = value; }
    void setStart(int column, int row) { m_start = {column, row}; }
    void setGoal(int column, int row) { m_goal = {column, row}; }
    // Searches from start to goal; the route (start first) is in GetPathList after true.
    bool find(bool diagonal);
    // Empties the open and closed lists (a search leaves them empty anyway).
    void clear();
    YOXPointList* GetPathList() { return &m_path; }

    // Cells expanded by the last search.
    int GetExpandedCount() const { return m_nExpanded; }

private:
    struct Node {
        int32_t parent;  // node index, -1 for the start
        int32_t column, row;
        int64_t f, g, h;  // wide: scripts may place start and goal anywhere
        int64_t order;    // open-list position key among equal f
        bool open, closed;
    };
    bool Inside(int64_t column, int64_t row) const {
        return column >= 0 && row >= 0 && column < m_nWidth && row < m_nHeight;
    }
    bool Blocked(int64_t column, int64_t row) const;
    void TryNeighbour(int32_t from, int64_t column, int64_t row, int cost);
    void OpenNode(int32_t index);
    // Index into m_cellNode of a cell inside the grid.
    size_t CellIndex(int64_t column, int64_t row) const {
        return static_cast<size_t>(row * m_nWidth + column);
    }

    std::vector<int32_t> m_map;
    int m_nWidth = 0, m_nHeight = 0;
    int m_nCollision = 0;
    YOXPoint m_start{2, 3};
    YOXPoint m_goal{6, 3};
    YOXPointList m_path;

    // Search state: nodes of this search, the cell -> node index of cells inside the
    // grid, and the open list ordered by (f, newest first).
    std::vector<Node> m_nodes;
    std::vector<int32_t> m_cellNode;
    std::set<std::tuple<int64_t, int64_t, int32_t>> m_open;
    int64_t m_nOrder = 0;
    int m_nExpanded = 0;
};

struct YOXPathLine {
    int nPathID = 0;
    int nAddData = 0;
    YOXPointArray vecPt;
};

class CYOXPathLineMgr {
public:
    static CYOXPathLineMgr* Instance();

    // 1, 2, 3, ... over the process.
    int CreatePathID() { return ++m_nLastID; }
    // Registers a copy of line; false when its ID is taken.
    bool AddPathLine(const YOXPathLine* line);
    YOXPathLine* GetPathLine(int id) const;
    // Loads the table at path (through the table registry) and adds its rows.
    void LoadCfg(const char* path);
    // Adds the rows of table; the number of lines registered.
    int AddFromTable(CYOXDBConfig& table);

    size_t GetLineCount() const { return m_lines.size(); }

private:
    std::map<int, std::unique_ptr<YOXPathLine>> m_lines;
    int m_nLastID = 0;
};
