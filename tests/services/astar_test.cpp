// Path finding on small grids (exact routes, ties, blocked and unreachable goals) and
// the path-line manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/IYOXAlloc.h"
#include "services/CYOXAStarFinder.h"
#include "services/CYOXDBConfig.h"

namespace {

using Route = std::vector<std::pair<int, int>>;

// Walks the finder's YOXPointList from begin to End through next, copying each (x, y) in order.
// The result is empty when the last find failed.
Route RouteOf(CYOXAStarFinder& finder) {
    Route route;
    YOXPointList* list = finder.GetPathList();
    for (int it = list->begin(); it != list->End(); it = list->next(it))
        route.emplace_back(list->data(it)->x, list->data(it)->y);
    return route;
}

// A map from rows of text: '#' is 1 (blocked under threshold 0), '.' is 0.
IYOXAlloc MapBuffer(const std::vector<std::string>& rows) {
    std::string bytes;
    for (const std::string& row : rows)
        for (char c : row) {
            // Cells are int32 values written row by row, so cell (x, y) starts at byte (y * width
            // + x) * 4.
            const int32_t value = c == '#' ? 1 : 0;
            bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        }
    IYOXAlloc buffer;
    buffer.Set(bytes);
    return buffer;
}

std::vector<std::string> Open(int width, int height) {
    return std::vector<std::string>(static_cast<size_t>(height), std::string(width, '.'));
}

// A route includes both the start and the goal, so a distance of 3 gives 4 cells. A second find on
// the same finder gives the same route.
TEST(AStarTest, StraightLineOnEmptyMap) {
    IYOXAlloc buffer = MapBuffer(Open(10, 10));
    CYOXAStarFinder finder;
    ASSERT_TRUE(finder.loadMapFromMemory(&buffer, 10, 10, 0));
    finder.setStart(0, 0);
    finder.setGoal(3, 0);
    ASSERT_TRUE(finder.find(false));
    EXPECT_EQ(RouteOf(finder), (Route{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    // The same route again.
    ASSERT_TRUE(finder.find(false));
    EXPECT_EQ(RouteOf(finder), (Route{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
}

TEST(AStarTest, TiesFollowNeighbourOrderAndNewestFirst) {
    IYOXAlloc buffer = MapBuffer(Open(4, 4));
    CYOXAStarFinder finder;
    ASSERT_TRUE(finder.loadMapFromMemory(&buffer, 4, 4, 0));
    struct Case {
        int sx, sy, gx, gy;
        bool diagonal;
        Route route;
    };
    const Case cases[] = {
        // Among open cells of equal f the one added last is expanded first: (1, 0) is
        // tried after (0, 1), and then (2, 0) after (1, 1), so the route runs along the
        // row first. Traced by hand through the open list.
        {0, 0, 2, 2, false, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}},
        {2, 2, 0, 0, false, {{2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}}},
        {0, 0, 2, 2, true, {{0, 0}, {1, 1}, {2, 2}}},
        {0, 0, 3, 1, true, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
        {3, 3, 3, 3, false, {{3, 3}}},
    };
    // The same finder and map are reused. Each find plans only from the start and goal set just
    // before it.
    for (const Case& c : cases) {
        finder.setStart(c.sx, c.sy);
        finder.setGoal(c.gx, c.gy);
        EXPECT_TRUE(finder.find(c.diagonal));
        EXPECT_EQ(RouteOf(finder), c.route) << c.sx << "," << c.sy << " -> " << c.gx << "," << c.gy
                                            << (c.diagonal ? " diagonal" : "");
    }
}

// Column 1 is blocked except in row 5. From (0, 0) the route goes down 5 cells, across 2 and up 5:
// 12 moves, so 13 cells.
TEST(AStarTest, DetourThroughTheOnlyGap) {
    std::vector<std::string> rows = Open(10, 10);
    for (int r = 0; r < 10; ++r)
        if (r != 5) rows[static_cast<size_t>(r)][1] = '#';
    IYOXAlloc buffer = MapBuffer(rows);
    CYOXAStarFinder finder;
    ASSERT_TRUE(finder.loadMapFromMemory(&buffer, 10, 10, 0));
    finder.setStart(0, 0);
    finder.setGoal(2, 0);
    ASSERT_TRUE(finder.find(false));
    const Route route = RouteOf(finder);
    EXPECT_EQ(route.size(), 13u);  // 5 down, across, 5 up
    EXPECT_NE(std::find(route.begin(), route.end(), std::make_pair(1, 5)), route.end());
    EXPECT_EQ(route.front(), std::make_pair(0, 0));
    EXPECT_EQ(route.back(), std::make_pair(2, 0));
}

TEST(AStarTest, DiagonalsPassBlockedCorners) {
    // Rows are y, characters are x. From (1, 0) both side cells (2, 0) and (1, 1) are blocked, yet
    // a diagonal step reaches (2, 1). Without diagonals the only open cells from (1, 0) are (0, 0)
    // and (0, 1), which lead nowhere.
    IYOXAlloc buffer = MapBuffer({"..#", ".#.", "#.."});
    CYOXAStarFinder finder;
    ASSERT_TRUE(finder.loadMapFromMemory(&buffer, 3, 3, 0));
    finder.setStart(1, 0);
    finder.setGoal(2, 1);
    ASSERT_TRUE(finder.find(true));
    EXPECT_EQ(RouteOf(finder), (Route{{1, 0}, {2, 1}}));
    EXPECT_FALSE(finder.find(false));
    EXPECT_TRUE(RouteOf(finder).empty());
}

TEST(AStarTest, NoPathCases) {
    IYOXAlloc buffer = MapBuffer({"...#.", "...#.", "...#."});
    CYOXAStarFinder finder;
    ASSERT_TRUE(finder.loadMapFromMemory(&buffer, 5, 3, 0));
    // Column 3 is blocked in every row. (4, 0) is walled off, (3, 1) is blocked, and (9, 9) and
    // (-1, 0) lie outside the 5 by 3 map.
    const int goals[][2] = {{4, 0}, {3, 1}, {9, 9}, {-1, 0}};  // walled off, blocked, outside
    for (const auto& g : goals) {
        finder.setStart(0, 0);
        finder.setGoal(g[0], g[1]);
        EXPECT_FALSE(finder.find(true)) << g[0] << "," << g[1];
        EXPECT_TRUE(RouteOf(finder).empty());
    }
    // The blocked start equal to the goal is still a route of one cell.
    finder.setStart(3, 1);
    finder.setGoal(3, 1);
    EXPECT_TRUE(finder.find(false));
    EXPECT_EQ(RouteOf(finder), (Route{{3, 1}}));
}

TEST(AStarTest, CollisionThreshold) {
    std::string bytes;
    // Cells are 0, 1, 0, -5. The tests show that a cell blocks only when its value is above the
    // threshold: 1 blocks under 0 but not under 1, and -5 is free under 0.
    for (int32_t value : {0, 1, 0, -5})
        bytes.append(reinterpret_cast<const char*>(&value), 4);
    IYOXAlloc buffer;
    buffer.Set(bytes);
    CYOXAStarFinder finder;
    ASSERT_TRUE(finder.loadMapFromMemory(&buffer, 4, 1, 0));
    finder.setStart(0, 0);
    finder.setGoal(3, 0);
    EXPECT_FALSE(finder.find(false));  // 1 is blocked under threshold 0
    finder.setCollision(1);
    EXPECT_TRUE(finder.find(false));
    EXPECT_EQ(RouteOf(finder).size(), 4u);
    // From (2, 0) the route needs only the -5 cell.
    finder.setStart(2, 0);
    finder.setCollision(0);
    EXPECT_TRUE(finder.find(false));  // -5 is free
}

TEST(AStarTest, MapIsCopiedAndCheckedAgainstItsBuffer) {
    IYOXAlloc* buffer = new IYOXAlloc(MapBuffer(Open(3, 1)));
    CYOXAStarFinder finder;
    // A 3 by 1 map needs 12 bytes. The null buffer and negative width fail, 4 by 1 needs 16 bytes,
    // and 2^20 by 2^20 cells is far beyond the buffer.
    EXPECT_FALSE(finder.loadMapFromMemory(nullptr, 3, 1, 0));
    EXPECT_FALSE(finder.loadMapFromMemory(buffer, -1, 1, 0));
    EXPECT_FALSE(finder.loadMapFromMemory(buffer, 4, 1, 0));  // larger than the buffer
    EXPECT_FALSE(finder.loadMapFromMemory(buffer, 1 << 20, 1 << 20, 0));
    ASSERT_TRUE(finder.loadMapFromMemory(buffer, 3, 1, 0));
    // The script frees its buffer: the finder still searches its own copy.
    delete buffer;
    finder.setStart(0, 0);
    finder.setGoal(2, 0);
    EXPECT_TRUE(finder.find(false));
    EXPECT_EQ(RouteOf(finder).size(), 3u);
}

TEST(AStarTest, WithoutMapOnlyTheStartIsReached) {
    CYOXAStarFinder finder;
    EXPECT_FALSE(finder.find(true));  // default start (2, 3), goal (6, 3)
    // With the goal moved onto the start, the route is that one cell.
    finder.setGoal(2, 3);
    EXPECT_TRUE(finder.find(true));
    EXPECT_EQ(RouteOf(finder), (Route{{2, 3}}));
}

TEST(PathLineTest, AddGetAndDuplicates) {
    // The manager is a single shared instance, so ids are derived from CreatePathID, which counts
    // up by one per call.
    CYOXPathLineMgr* mgr = CYOXPathLineMgr::Instance();
    const int first = mgr->CreatePathID();
    EXPECT_EQ(mgr->CreatePathID(), first + 1);
    YOXPathLine line;
    line.nPathID = 100000 + first;
    line.nAddData = 5;
    line.vecPt.push({1, 2});
    EXPECT_TRUE(mgr->AddPathLine(&line));
    line.nAddData = 6;
    // A second add with the same id is refused. The stored line keeps nAddData 5 even though line
    // now holds 6, so the manager stored its own copy.
    EXPECT_FALSE(mgr->AddPathLine(&line));
    YOXPathLine* stored = mgr->GetPathLine(line.nPathID);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->nAddData, 5);
    EXPECT_EQ(stored->vecPt.Values(), (std::vector<YOXPoint>{{1, 2}}));
    EXPECT_EQ(mgr->GetPathLine(-424242), nullptr);
    EXPECT_FALSE(mgr->AddPathLine(nullptr));
}

TEST(PathLineTest, LinesFromATable) {
    CYOXDBConfig table;
    // Each row has an id, data and point cells. Quoted "x|y" cells become points, while "1|x" and
    // empty cells add none. The third row repeats id 700007, so only two lines are added and the
    // first row's data 3 remains.
    table.Parse(
        "id,data,p1,p2,p3,\n"
        "700007,3,\"10|20\",\"30|40\",5|6,\n"
        "700008,0,\"1|x\",\"-1|-2\",,\n"
        "700007,9,\"1|1\",,,\n");
    CYOXPathLineMgr* mgr = CYOXPathLineMgr::Instance();
    EXPECT_EQ(mgr->AddFromTable(table), 2);
    YOXPathLine* line = mgr->GetPathLine(700007);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->nAddData, 3);
    // The unquoted 5|6 is an integer cell: no point.
    EXPECT_EQ(line->vecPt.Values(), (std::vector<YOXPoint>{{10, 20}, {30, 40}}));
    ASSERT_NE(mgr->GetPathLine(700008), nullptr);
    EXPECT_EQ(mgr->GetPathLine(700008)->vecPt.Values(), (std::vector<YOXPoint>{{-1, -2}}));
}

}  // namespace
