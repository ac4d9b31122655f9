// The equipment database and the hex names: every field at its offset, the
// limits, short files, full-width names and harmless answers outside the
// tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/demo.h"
#include "files/files.h"
#include "tests/test_support.h"

namespace {

demo::Equipment sample()
{
    demo::Equipment e;
    e.name = "Panzerjager Zwanzig!";  // exactly 20 characters
    e.unitClass = 3;
    e.softAttack = 21;
    e.hardAttack = 22;
    e.airAttack = 23;
    e.navalAttack = 24;
    e.groundDefence = 25;
    e.airDefence = 26;
    e.closeDefence = 27;
    e.bomberRole = 29;
    e.initiative = 31;
    e.range = 32;
    e.spotting = 33;
    e.layer = 1;
    e.movementType = 35;
    e.movement = 36;
    e.fuel = 37;
    e.ammo = 38;
    e.cost = 241;
    e.iconIndex = 300;
    e.availMonth = 6;
    e.availYear = 41;
    e.endYear = 44;
    return e;
}

class EquipmentFiles : public ::testing::Test {
protected:
    ScratchFolder folder;
};

TEST_F(EquipmentFiles, ReadsEveryFieldAtItsOffset)
{
    std::vector<demo::Equipment> records(3);
    records[0].name = "zero";
    records[1] = sample();
    records[2].name = "Short";
    std::vector<uint8_t> bytes = demo::equipmentFileBytes(records);
    // Bytes the editor does not interpret must not leak into any field.
    for (int unused : {28, 30, 39, 40, 44, 45, 49})
        bytes[2 + 50 + unused] = 0xee;
    bytes[2 + 100 + 20] = 0x5a;  // class of record 2, right after its name
    writeBytes("thesequp.eqp", bytes);
    ASSERT_EQ(loadEquipment(), 0);
    EXPECT_EQ(equipmentCount, 3);

    const EquipmentRecord &r = equipmentAt(1);
    EXPECT_STREQ(r.name, "Panzerjager Zwanzig!");
    EXPECT_EQ(std::string(equipmentName(1)).size(), 20u);
    const int fields[] = {r.unitClass,   r.softAttack, r.hardAttack,   r.airAttack, r.navalAttack,
                          r.groundDefence, r.airDefence, r.closeDefence, r.bomberRole, r.initiative,
                          r.range,       r.spotting,   r.layer,        r.movementType, r.movement,
                          r.fuel,        r.ammo,       r.cost,         r.iconIndex, r.availMonth,
                          r.availYear,   r.endYear};
    const int expected[] = {3, 21, 22, 23, 24, 25, 26, 27, 29, 31, 32, 33, 1, 35, 36, 37, 38, 241, 300, 6, 41, 44};
    for (size_t i = 0; i < sizeof expected / sizeof expected[0]; i++)
        EXPECT_EQ(fields[i], expected[i]) << "field " << i;
    EXPECT_EQ(bytes[2 + 50 + 42], 44);  // iconIndex 300 as 44, 1
    EXPECT_EQ(bytes[2 + 50 + 43], 1);
    EXPECT_STREQ(equipmentName(2), "Short");
    EXPECT_EQ(equipmentAt(2).unitClass, 0x5a);
}

TEST_F(EquipmentFiles, LimitsShortFilesAndIndexesOutsideTheTable)
{
    std::vector<demo::Equipment> records(500, sample());
    records[499].name = "Last";
    writeBytes("thesequp.eqp", demo::equipmentFileBytes(records));
    ASSERT_EQ(loadEquipment(), 0);
    EXPECT_EQ(equipmentCount, 500);
    EXPECT_STREQ(equipmentName(499), "Last");

    // 501: refused before any record is read, the old table stays.
    records.push_back(sample());
    records[0].name = "Changed";
    writeBytes("thesequp.eqp", demo::equipmentFileBytes(records));
    testing::internal::CaptureStdout();
    EXPECT_EQ(loadEquipment(), 31);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not load equipment file\n");
    EXPECT_STREQ(ReaderMessage, "Could not load equipment file\n");
    EXPECT_EQ(equipmentCount, 500);
    EXPECT_STREQ(equipmentName(0), "Panzerjager Zwanzig!");

    // A count of 10 with 2 records: a reload clears the table, and the
    // records the file cannot supply hold zeros.
    writeBytes("thesequp.eqp", demo::equipmentFileBytes({sample(), sample()}, 10));
    ASSERT_EQ(loadEquipment(), 0);
    EXPECT_EQ(equipmentCount, 10);
    EXPECT_EQ(equipmentAt(1).cost, 241);
    for (int index : {2, 9, 10, 499}) {
        EXPECT_STREQ(equipmentName(index), "") << index;
        EXPECT_EQ(equipmentAt(index).layer, 0) << index;
    }
    for (int index : {-1, 500, 32767, -32768}) {
        EXPECT_STREQ(equipmentName(index), "") << index;
        EXPECT_EQ(equipmentAt(index).iconIndex, 0) << index;
    }

    // Count 0 and a one-byte file load an empty table.
    for (const std::vector<uint8_t> &bytes : {demo::equipmentFileBytes({}), std::vector<uint8_t>{7}}) {
        writeBytes("thesequp.eqp", bytes);
        ASSERT_EQ(loadEquipment(), 0);
        EXPECT_EQ(equipmentCount, bytes.size() == 1 ? 7 : 0);
        EXPECT_STREQ(equipmentName(0), "");
    }
}

TEST_F(EquipmentFiles, MissingFilesGiveTheirCodes)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(loadEquipment(), 30);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not load equipment file\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(loadHexNames(), 70);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open names file\n");
    EXPECT_STREQ(ReaderMessage, "Could not open names file\n");
    // Found without regard to case, and a success clears the message.
    writeBytes("MAPNAMES.STR", demo::hexNameFileBytes({"Anywhere"}));
    ASSERT_EQ(loadHexNames(), 0);
    EXPECT_STREQ(ReaderMessage, "");
    EXPECT_STREQ(hexName(0), "Anywhere");
}

TEST_F(EquipmentFiles, HexNamesAreClampedAndBounded)
{
    std::vector<std::string> names(1300);
    for (size_t i = 0; i < names.size(); i++)
        names[i] = "Place " + std::to_string(i);
    names[7] = "Twenty characters!!!";
    writeBytes("Mapnames.str", demo::hexNameFileBytes(names));
    ASSERT_EQ(loadHexNames(), 0);
    EXPECT_STREQ(hexName(0), "Place 0");
    EXPECT_STREQ(hexName(7), "Twenty characters!!!");
    EXPECT_STREQ(hexName(8), "Place 8");
    EXPECT_STREQ(hexName(1199), "Place 1199");
    for (int index : {-1, 1200, 1299, 32767})
        EXPECT_STREQ(hexName(index), "") << index;

    // Count 10 with 12 names in the file: from index 10 on every name is
    // empty, also those the previous load filled.
    names.resize(12);
    writeBytes("Mapnames.str", demo::hexNameFileBytes(names, 10));
    ASSERT_EQ(loadHexNames(), 0);
    EXPECT_STREQ(hexName(9), "Place 9");
    EXPECT_STREQ(hexName(10), "");
    EXPECT_STREQ(hexName(1199), "");

    // A count promising more than the file holds: the missing names are empty.
    writeBytes("Mapnames.str", demo::hexNameFileBytes({"One", "Two"}, 1200));
    ASSERT_EQ(loadHexNames(), 0);
    EXPECT_STREQ(hexName(1), "Two");
    EXPECT_STREQ(hexName(2), "");
}

}  // namespace
