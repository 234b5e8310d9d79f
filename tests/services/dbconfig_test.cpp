// Configuration tables: typed cells, lookups, grouping, union fields, damaged rows and
// the registry of loaded tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/CYOXContext.h"
#include "common/CYOXString.h"
#include "common/YOXCodePage.h"
#include "services/CFileSystem.h"
#include "services/CYOXDBConfig.h"

namespace {

// The three-line table of weapons: every field followed by a comma, words quoted.
const char kItems[] =
    "id,name,price,\r\n"
    "1,\"Sword\",2.5,\r\n"
    "2,\"Shield\",10,\r\n";

std::vector<int> Rows(const YOXIntArray* rows) {
    return rows ? rows->Values() : std::vector<int>{-1};
}

TEST(DBConfigTest, TypedCellsAndConversions) {
    CYOXDBConfig table;
    EXPECT_EQ(table.Parse(kItems), 0);
    EXPECT_EQ(table.GetFieldNums(), 3);
    EXPECT_EQ(table.GetRowNums(), 2);
    EXPECT_EQ(table.GetIntValue(1, 2), 2);
    EXPECT_STREQ(table.GetStringValue(2, 1), "Sword");
    EXPECT_FLOAT_EQ(table.GetFloatValue(3, 1), 2.5f);
    EXPECT_STREQ(table.GetStringValue(3, 2), "10");
    EXPECT_STREQ(table.GetStringValue(3, 1), "2.500000");
    EXPECT_EQ(table.GetIntValue(3, 1), 2);  // truncated
    EXPECT_FLOAT_EQ(table.GetFloatValue(1, 2), 2.0f);
    EXPECT_EQ(table.GetIntValue(2, 1), 0);  // atoi of "Sword"
}

// Table files are 8-bit text in the engine's code page: names and texts come back as the
// file's bytes, match keys given in the same code page, and convert like every engine text.
TEST(DBConfigTest, TextsStayInTheEngineCodePage) {
    auto gb = [](const char* utf8) { return yox::ConvertText(utf8, "UTF-8", "GB2312").text; };
    const std::string sword = gb("\u5251");       // jian, a sword
    const std::string name = gb("\u540d\u79f0");  // mingcheng, name
    ASSERT_EQ(sword, "\xBD\xA3");
    CYOXDBConfig table;
    ASSERT_EQ(table.Parse("id,\"" + name + "\",\n1,\"" + sword + "\",\n2,\"" + sword + "\",\n"), 0);
    EXPECT_EQ(table.GetFieldIndex(name.c_str()), 2);
    EXPECT_EQ(std::string(table.GetStringValue(2, 1)), sword);
    EXPECT_EQ(Rows(table.GroupField(2, sword.c_str())), (std::vector<int>{1, 2}));
    const std::string previous = CYOXString::GetCodePage();
    CYOXString::SetCodePage("GB2312");
    CYOXString text;
    text.ConstructWithMB(table.GetStringValue(2, 2));
    EXPECT_EQ(text.GetUtf8String(), "\u5251");
    CYOXString::SetCodePage(previous.c_str());
}

TEST(DBConfigTest, OutsideTheTableGivesZeroAndEmptyText) {
    CYOXDBConfig table;
    table.Parse(kItems);
    const int cases[][2] = {{0, 1}, {1, 0}, {4, 1}, {1, 3}, {-1, -1}, {INT32_MAX, INT32_MAX}};
    for (const auto& c : cases) {
        EXPECT_EQ(table.GetIntValue(c[0], c[1]), 0);
        EXPECT_EQ(table.GetFloatValue(c[0], c[1]), 0.0f);
        EXPECT_STREQ(table.GetStringValue(c[0], c[1]), "");
    }
}

TEST(DBConfigTest, FieldIndexByNameAndHint) {
    CYOXDBConfig table;
    table.Parse(kItems);
    EXPECT_EQ(table.GetFieldIndex("price"), 3);
    EXPECT_EQ(table.GetFieldIndex("Price"), -1);
    EXPECT_EQ(table.GetFieldIndex("price", 7), 7);
    EXPECT_EQ(table.GetFieldIndex("price", 0), 3);
    EXPECT_EQ(table.GetFieldIndex("id", -1), 1);
}

TEST(DBConfigTest, GroupsAndUnionFields) {
    CYOXDBConfig table;
    table.Parse(
        "id,kind,\n"
        "1,\"a\",\n"
        "2,\"b\",\n"
        "3,\"a\",\n");
    EXPECT_EQ(Rows(table.GroupField(2, "a")), (std::vector<int>{1, 3}));
    EXPECT_EQ(Rows(table.GroupField(1, "2")), (std::vector<int>{2}));
    EXPECT_EQ(table.GroupField(1, "9"), nullptr);
    EXPECT_EQ(table.GroupField(0, "1"), nullptr);
    EXPECT_EQ(table.GroupField(3, "1"), nullptr);

    CYOXDBConfig items;
    items.Parse(kItems);
    EXPECT_EQ(Rows(items.GroupField(1, "2")), (std::vector<int>{2}));
    EXPECT_EQ(items.UnionFieldIndex(1, 2, 3), 4);
    EXPECT_EQ(Rows(items.GroupField(4, "1Sword2.500000")), (std::vector<int>{1}));
    EXPECT_EQ(items.UnionFieldIndex(1, 2, 3), 4);
    EXPECT_EQ(items.UnionFieldIndex(3, 2, 1), 5);
    // A column outside the table adds nothing to the key.
    EXPECT_EQ(items.UnionFieldIndex(1, 9, 2), 6);
    EXPECT_EQ(Rows(items.GroupField(6, "2Shield")), (std::vector<int>{2}));
}

TEST(DBConfigTest, QuotingAndCellKinds) {
    CYOXDBConfig table;
    // Quoted commas stay in the field; text after the last comma belongs to no field;
    // an unquoted word is an integer 0; a quoted field with '.' stays text.
    table.Parse(
        "\"a\",b,c,d,e,\n"
        "\"x,y\",Axe,-7,\"1.5\",,ignored\n");
    EXPECT_EQ(table.GetFieldNums(), 5);
    EXPECT_EQ(table.GetFieldIndex("a"), 1);
    EXPECT_STREQ(table.GetStringValue(1, 1), "x,y");
    EXPECT_STREQ(table.GetStringValue(2, 1), "0");
    EXPECT_EQ(table.GetIntValue(3, 1), -7);
    EXPECT_STREQ(table.GetStringValue(4, 1), "1.5");
    EXPECT_FLOAT_EQ(table.GetFloatValue(4, 1), 1.5f);
    EXPECT_STREQ(table.GetStringValue(5, 1), "0");
    EXPECT_EQ(table.GetRowNums(), 1);
}

TEST(DBConfigTest, EmptyLinesAndLineEndsAreSkipped) {
    CYOXDBConfig table;
    table.Parse("\r\n\r\nid,\r\r\n\n1,\n\n\n2,");  // the last line has no line end
    EXPECT_EQ(table.GetRowNums(), 2);
    EXPECT_EQ(table.GetIntValue(1, 2), 2);
    // Parsing stops at a NUL byte.
    table.Parse(std::string_view("id,\n1,\n\0002,\n", 11));
    EXPECT_EQ(table.GetRowNums(), 1);
}

TEST(DBConfigTest, DamagedRowsShiftCellsButNeverReadOutside) {
    CYOXDBConfig table;
    // Row 1 is short, row 2 long, row 3 missing everything; numbers that are not.
    const int problems = table.Parse(
        "a,b,c,\n"
        "1,2,\n"
        "3,4,5,6,\n"
        "\n"
        "x,\n"
        "99999999999999999999,1e999.,\n");
    EXPECT_GE(problems, 4);
    EXPECT_EQ(table.GetRowNums(), 4);
    EXPECT_EQ(table.GetCellCount(), 2u + 4u + 1u + 2u);
    // Cells keep file order: row 2 column 1 is the fourth cell ("4").
    EXPECT_EQ(table.GetIntValue(1, 2), 4);
    // Row 4 has fewer cells than its place promises: reads give 0 and "".
    EXPECT_EQ(table.GetIntValue(3, 4), 0);
    EXPECT_STREQ(table.GetStringValue(3, 4), "");
    EXPECT_EQ(table.GetIntValue(1, 4), 0);
    EXPECT_EQ(table.GetIntValue(2, 3), INT32_MAX);  // saturated, not undefined
    EXPECT_EQ(Rows(table.GroupField(3, "")), (std::vector<int>{4}));
}

TEST(DBConfigTest, VeryLongLinesAreCut) {
    CYOXDBConfig table;
    std::string text = "a,\n";
    text += std::string(CYOXDBConfig::kMaxLine + 10, '7') + ",\n";
    table.Parse(text);
    // The long line is cut at the limit; its rest is one more row.
    EXPECT_EQ(table.GetRowNums(), 2);
}

class DBCfgSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ctx = CYOXContext::Create();
        previous = CYOXContext::SetCurrent(ctx);
        dir = std::filesystem::temp_directory_path() /
              ("yox_dbcfg_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        CYOXContext::Free(ctx);
        CYOXContext::SetCurrent(previous);
        std::filesystem::remove_all(dir);
    }
    std::string Write(const char* name, const std::string& text) {
        const auto path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    CYOXContext* ctx = nullptr;
    CYOXContext* previous = nullptr;
    std::filesystem::path dir;
};

TEST_F(DBCfgSystemTest, LoadRegistersByIdAndPathOnce) {
    CYOXDBCfgSystem* system = CYOXDBCfgSystem::Instance();
    system->CreateIndex(system->GetSlotCount() + 4);
    const std::string path = Write("items.csv", kItems);
    const int id = system->Load(path.c_str());
    CYOXDBConfig* table = system->GetDBCfgByID(id);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table, system->GetDBCfgByName(path.c_str()));
    EXPECT_STREQ(table->GetName(), path.c_str());
    EXPECT_EQ(table->GetID(), id);
    // The file is read once: changing it changes nothing.
    Write("items.csv", "x,\n1,\n");
    EXPECT_EQ(system->Load(path.c_str()), id);
    EXPECT_EQ(system->GetDBCfgByID(id)->GetFieldNums(), 3);
    // Another file gets the next ID, even without a reserved slot.
    const std::string second = Write("second.csv", "x,\n5,\n");
    system->CreateIndex(0);
    const int next = system->Load(second.c_str());
    EXPECT_EQ(next, id + 1);
    ASSERT_NE(system->GetDBCfgByID(next), nullptr);
    EXPECT_EQ(system->GetDBCfgByID(next)->GetIntValue(1, 1), 5);
}

TEST_F(DBCfgSystemTest, MissingFileRegistersNothing) {
    CYOXDBCfgSystem* system = CYOXDBCfgSystem::Instance();
    const std::string path = (dir / "missing.csv").string();
    EXPECT_EQ(system->Load(path.c_str()), 0);
    EXPECT_EQ(system->GetDBCfgByName(path.c_str()), nullptr);
    EXPECT_EQ(system->GetDBCfgByID(-1), nullptr);
    EXPECT_EQ(system->GetDBCfgByID(1 << 30), nullptr);
    // Absurd slot counts are refused instead of allocated.
    const int slots = system->GetSlotCount();
    system->CreateIndex(INT32_MAX);
    EXPECT_EQ(system->GetSlotCount(), slots);
}

}  // namespace
