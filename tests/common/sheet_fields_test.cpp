#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/sheet_fields.h"

namespace kestrel {
namespace {

// Every item of the Sheet has exactly one field, every field one item, and the Enter chain passes
// each field once: a field added to the Sheet but not to the table (or twice) fails here.
TEST(SheetFields, EveryItemHasOneFieldAndTheChainPassesEachOnce)
{
    Sheet sheet;
    std::set<const std::string*> items;
    std::set<std::string> names;
    const auto addItem = [&](const std::string* item, const char* name) {
        EXPECT_TRUE(items.insert(item).second) << name << " holds an item another field holds";
        EXPECT_TRUE(names.insert(name).second) << name << " named twice";
    };
    for (const SheetField& f : headFields()) addItem(&(sheet.*f.item), f.name);
    for (const SheetTable* t : sheetTables()) {
        addItem(&(sheet.*t->count.item), t->count.name);
        const std::span<RowTexts> rows = t->rowsOf(sheet);
        ASSERT_EQ(rows.size(), t->rows.size()) << t->count.name << ": one row of fields per row of the sheet";
        for (std::size_t r = 0; r < rows.size(); ++r) {
            addItem(&rows[r].energy, t->rows[r].energyField);
            addItem(&rows[r].ratio, t->rows[r].ratioField);
        }
    }
    // The text items of the Sheet: name, A, Z, NB, NC and two per row.
    EXPECT_EQ(items.size(), 5u + 2 * (kMaxBetaBranches + kMaxConversionLines));
    const auto& chain = enterChainOrder();
    EXPECT_EQ(std::set<std::string>(chain.begin(), chain.end()), names);
    EXPECT_EQ(chain.size(), names.size());
}

// The places of the users' documents: row r of each table 480 twips below the one before, the
// energy field after the row number, the ratio field after the energy.
TEST(SheetFields, TablesStandWhereTheUsersKnowThem)
{
    const SheetTable& beta = betaTable();
    EXPECT_EQ(beta.rows[0].energyField, std::string("Text1"));
    EXPECT_EQ(beta.energyPlace(0).left, 5160);
    EXPECT_EQ(beta.energyPlace(0).top, 2160);
    EXPECT_EQ(beta.ratioPlace(14).left, 6840);
    EXPECT_EQ(beta.ratioPlace(14).top, 2160 + 480 * 14);
    const SheetTable& lines = conversionTable();
    EXPECT_EQ(lines.rows[3].ratioField, std::string("Text45"));
    EXPECT_EQ(lines.rows[4].energyField, std::string("Text44"));
    EXPECT_EQ(lines.rowLabelPlace(4).left, 360);
    EXPECT_EQ(lines.rowLabelPlace(4).top, 7440 + 480 * 4);
    EXPECT_EQ(lines.energyPlace(0).left, 840);
    EXPECT_EQ(lines.ratioPlace(0).left, 2520);
}

}  // namespace
}  // namespace kestrel
