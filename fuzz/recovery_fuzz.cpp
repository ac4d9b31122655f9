// Fuzzes the recovery copy's reader and the restore behind it. The input is
// a copy's body (all after its first line), whose first byte, when odd, asks
// for the first version; the first line is made right for it, so the fuzzer
// reaches past the checksum. A copy that is read is restored as Ctrl+R
// restores it; a restored scenario built again must restore to the same
// whole scenario.
#include <cstdio>
#include <string>

#include "files/files.h"
#include "fuzz/fuzz_support.h"
#include "model/model.h"

static RecoveryCopy copy;
static WholeScenario restored, again;
static uint8_t bytes[RecoveryCopyCapacity + 64];

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > RecoveryCopyCapacity)
        return 0;
    int version = data[0] & 1 ? 1 : 2;
    char first[64];
    int length = snprintf(first, sizeof first, "thessedit recovery copy %d %016llx\n", version,
                          static_cast<unsigned long long>(RecoveryCopyChecksum(data + 1, size - 1)));
    memcpy(bytes, first, size_t(length));
    memcpy(bytes + length, data + 1, size - 1);
    char why[128];
    if (!DecodeRecoveryCopy(bytes, size_t(length) + size - 1, copy, why, sizeof why))
        return 0;
    memset(EquipmentTable, 0, sizeof EquipmentTable);
    equipmentCount = 3;
    EquipmentTable[2].layer = 1;
    if (ReadWholeScenario(copy.scenario, "the fuzzer's copy") != 0)
        return 0;
    BuildWholeScenario(restored);
    int status = ReadWholeScenario(restored, "the restored scenario");
    if (status != 0) {
        fprintf(stderr, "a restored scenario built again does not restore: status %d\n", status);
        abort();
    }
    BuildWholeScenario(again);
    if (!SameWholeScenario(restored, again)) {
        fprintf(stderr, "a restored scenario built again restores to another\n");
        abort();
    }
    return 0;
}
