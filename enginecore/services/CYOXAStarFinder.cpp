/*
 * Runs A* over a copied grid and keeps the registry of numbered polylines. LoadMap copies the
 * cells and sizes the cell-to-node table. find seeds node 0 at the start and repeatedly takes the
 * lowest (f, order) entry from the ordered open set. At the goal it walks parent indices back to
 * build the route; otherwise it hands each neighbour to TryNeighbour, which creates, improves or
 * forgets nodes. Search state is emptied after every find, so only the route and the expanded
 * count remain. CYOXPathLineMgr stores owned copies of lines keyed by ID, and table rows go
 * through AddPathLine, so an ID already present keeps its first line.
 */
#include "services/CYOXAStarFinder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "script/IYOXAlloc.h"
#include "services/CYOXDBConfig.h"

namespace {

constexpr int kStraightCost = 10;
constexpr int kDiagonalCost = 14;

// Absolute difference. The estimate adds it for columns and rows in whole cells, while g counts 10
// for each straight step.
int64_t Distance(int64_t a, int64_t b) {
    return a > b ? a - b : b - a;
}

}  // namespace

bool CYOXAStarFinder::LoadMap(const int32_t* cells, int width, int height, int collision) {
    if (!cells || width < 0 || height < 0) return false;
    // The product is taken in 64 bits, so a large width × height cannot overflow int before the
    // kMaxCells check; for example, 3 × 2 gives 6 cells.
    const int64_t count = int64_t{width} * height;
    if (count > kMaxCells) return false;
    m_map.assign(cells, cells + count);
    m_nWidth = width;
    m_nHeight = height;
    m_nCollision = collision;
    // Resizes the cell-to-node table to the new map, so it must come after the assign.
    clear();
    return true;
}

bool CYOXAStarFinder::loadMapFromMemory(const IYOXAlloc* buffer, int width, int height,
                                        int collision) {
    if (!buffer || width < 0 || height < 0) return false;
    const int64_t count = int64_t{width} * height;
    // Needs count × 4 bytes: a 3 × 2 map needs at least 24, and extra bytes are ignored.
    if (count > kMaxCells || buffer->Size() < static_cast<size_t>(count) * sizeof(int32_t))
        return false;
    // The buffer's bytes need not be aligned for int32.
    std::vector<int32_t> cells(static_cast<size_t>(count));
    if (count > 0) std::memcpy(cells.data(), buffer->Data().data(), cells.size() * sizeof(int32_t));
    return LoadMap(cells.data(), width, height, collision);
}

void CYOXAStarFinder::clear() {
    m_open.clear();
    m_nodes.clear();
    // -1 marks a cell that has no node in this search.
    m_cellNode.assign(m_map.size(), -1);
}

bool CYOXAStarFinder::Blocked(int64_t column, int64_t row) const {
    // The caller must check Inside first; a cell equal to the threshold is passable.
    return m_map[CellIndex(column, row)] > m_nCollision;
}

void CYOXAStarFinder::OpenNode(int32_t index) {
    Node& node = m_nodes[static_cast<size_t>(index)];
    node.open = true;
    // Newest first among equal f: a falling order key.
    node.order = --m_nOrder;
    // The set key is (f, order, index), and the index keeps keys unique. For example, two nodes
    // with f 30 opened with orders -4 then -5: the -5 one sorts first.
    m_open.emplace(node.f, node.order, index);
}

void CYOXAStarFinder::TryNeighbour(int32_t from, int64_t column, int64_t row, int cost) {
    if (!Inside(column, row) || Blocked(column, row)) return;
    const int64_t g = m_nodes[static_cast<size_t>(from)].g + cost;
    const size_t cell = CellIndex(column, row);
    const int32_t existing = m_cellNode[cell];
    // First visit of the cell makes a new node whose h is the cell distance to the goal; for
    // example, goal (6,3) from (4,1) gives h 4.
    if (existing < 0) {
        Node node{};
        node.parent = from;
        node.column = static_cast<int32_t>(column);
        node.row = static_cast<int32_t>(row);
        node.g = g;
        node.h = Distance(m_goal.x, column) + Distance(m_goal.y, row);
        node.f = node.g + node.h;
        const int32_t index = static_cast<int32_t>(m_nodes.size());
        m_nodes.push_back(node);
        m_cellNode[cell] = index;
        OpenNode(index);
        return;
    }
    Node& node = m_nodes[static_cast<size_t>(existing)];
    if (node.open && node.g > g) {
        // The old key must be erased before f changes, because erase needs the exact tuple the set
        // is ordered by; reopening then gives the node a fresh order.
        m_open.erase({node.f, node.order, existing});
        node.parent = from;
        node.g = g;
        node.f = node.h + g;
        OpenNode(existing);
    } else if (node.closed && node.g > g) {
        // Forgotten: the cell counts as not visited again.
        node.closed = false;
        // A later TryNeighbour builds a new node for this cell. The old node stays in m_nodes and
        // can still be the parent of nodes already made.
        m_cellNode[cell] = -1;
    }
}

bool CYOXAStarFinder::find(bool diagonal) {
    m_path.clear();
    clear();
    m_nExpanded = 0;
    Node start{};
    start.parent = -1;
    start.column = m_start.x;
    start.row = m_start.y;
    m_nodes.push_back(start);
    // A start outside the grid gets no cell entry but is still expanded once; only its in-grid
    // neighbours follow.
    if (Inside(start.column, start.row)) m_cellNode[CellIndex(start.column, start.row)] = 0;
    OpenNode(0);

    static constexpr int kSteps[8][2] = {{-1, 0}, {0, 1}, {1, 0},   {0, -1},
                                         {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    bool found = false;
    while (!m_open.empty()) {
        const int32_t index = std::get<2>(*m_open.begin());
        m_open.erase(m_open.begin());
        Node& node = m_nodes[static_cast<size_t>(index)];
        node.open = false;
        node.closed = true;
        ++m_nExpanded;
        // When start equals goal, the route is that single point.
        if (node.column == m_goal.x && node.row == m_goal.y) {
            // The parent chain ends at the start's -1, and push_front puts the start first.
            for (int32_t i = index; i >= 0; i = m_nodes[static_cast<size_t>(i)].parent)
                m_path.push_front(
                    {m_nodes[static_cast<size_t>(i)].column, m_nodes[static_cast<size_t>(i)].row});
            found = true;
            break;
        }
        const int64_t column = node.column, row = node.row;
        // Indices 0–3 are straight steps and 4–7 are diagonal, hence the cost split at s < 4.
        const int steps = diagonal ? 8 : 4;
        for (int s = 0; s < steps; ++s)
            TryNeighbour(index, column + kSteps[s][0], row + kSteps[s][1],
                         s < 4 ? kStraightCost : kDiagonalCost);
    }
    // Drops the search state; m_path keeps the route.
    clear();
    return found;
}

// ---- Path lines.

CYOXPathLineMgr* CYOXPathLineMgr::Instance() {
    // Built on the first call and shared by the whole process.
    static CYOXPathLineMgr manager;
    return &manager;
}

bool CYOXPathLineMgr::AddPathLine(const YOXPathLine* line) {
    // A null line or a taken ID is refused; the line stored is a copy, so the caller keeps its
    // own.
    if (!line || m_lines.count(line->nPathID)) return false;
    m_lines.emplace(line->nPathID, std::make_unique<YOXPathLine>(*line));
    return true;
}

YOXPathLine* CYOXPathLineMgr::GetPathLine(int id) const {
    auto it = m_lines.find(id);
    return it == m_lines.end() ? nullptr : it->second.get();
}

int CYOXPathLineMgr::AddFromTable(CYOXDBConfig& table) {
    int added = 0;
    // Rows and columns count from 1; columns 1 and 2 hold the ID and nAddData.
    for (int row = 1; row <= table.GetRowNums(); ++row) {
        YOXPathLine line;
        line.nPathID = table.GetIntValue(1, row);
        line.nAddData = table.GetIntValue(2, row);
        for (int column = 3; column <= table.GetFieldNums(); ++column) {
            int x = 0, y = 0;
            // Cells not of the form x|y, such as empty ones, add no point; "12|5" adds (12, 5).
            if (std::sscanf(table.GetStringValue(column, row), "%d|%d", &x, &y) == 2)
                line.vecPt.push({x, y});
        }
        // A row whose ID is taken adds nothing.
        if (AddPathLine(&line)) ++added;
    }
    return added;
}

void CYOXPathLineMgr::LoadCfg(const char* path) {
    CYOXDBCfgSystem* tables = CYOXDBCfgSystem::Instance();
    const int id = tables->Load(path);
    CYOXDBConfig* table = tables->GetDBCfgByID(id);
    // Load answers 0 for a file that does not open, which is also the first table's ID.
    if (!table || table != tables->GetDBCfgByName(path)) return;
    AddFromTable(*table);
}
