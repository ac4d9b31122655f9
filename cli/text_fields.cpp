// The scenario header's and the resource block's fields as the text form
// names them, in file order, with the scenario dialog's words for the
// settings it offers as radio buttons. The unit counts are kept by a save
// from the units, so the text shows them for reading only.
#include "cli/cli.h"

#include "files/files.h"

namespace {

// The dialog selects "-->" for exactly 1 and "<--" for anything else.
const char *iconDirection(int value) { return value == 1 ? "-->" : "<--"; }
const char *stance(int value) { return value == 0 ? "Defense" : "Offense"; }
const char *weatherFront(int value) { return value == 0 ? "Yes" : "No"; }

const char *locale(int value)
{
    static const char *const names[] = {"North Africa", "South Europe", "North Europe", "East Europe"};
    return value >= 0 && value < 4 ? names[value] : nullptr;  // no button for other values
}

}  // namespace

const TextField HeaderTextFields[] = {
    {"axisIconDirection", HeaderAxisIconDirection, 2, iconDirection},
    {"axisStance", HeaderAxisStance, 1, stance},
    {"alliedStance", HeaderAlliedStance, 1, stance},
    {"weatherFront", HeaderWeatherFront, 1, weatherFront},
    {"scenarioLocale", HeaderScenarioLocale, 1, locale},
    {"maxCoreUnits", HeaderMaxCoreUnits, 1, nullptr},
    {"maxAuxUnits", HeaderMaxAuxUnits, 1, nullptr},
    {"maxAlliedUnits", HeaderMaxAlliedUnits, 1, nullptr},
    {"turns", HeaderTurns, 1, nullptr},
    {"scenarioDate", HeaderScenarioDay, FieldDate, nullptr},
    {"turnsPerDay", HeaderTurnsPerDay, 1, nullptr},
    {"daysPerTurn", HeaderDaysPerTurn, 1, nullptr},
    {"axisAiPrestigeAmount", HeaderAxisAiPrestigeAmount, 2, nullptr},
    {"alliedAiPrestigeAmount", HeaderAlliedAiPrestigeAmount, 2, nullptr},
    {"axisAiPrestigeTurns", HeaderAxisAiPrestigeTurns, 1, nullptr},
    {"alliedAiPrestigeTurns", HeaderAlliedAiPrestigeTurns, 1, nullptr},
    {"coreUnitCount", HeaderCoreUnitCount, 1, nullptr, true},
    {"alliedUnitCount", HeaderAlliedUnitCount, 1, nullptr, true},
    {"auxUnitCount", HeaderAuxUnitCount, 1, nullptr, true},
    {"unused36", HeaderUnusedByte, 1, nullptr},
};
const int HeaderTextFieldCount = sizeof HeaderTextFields / sizeof HeaderTextFields[0];

const TextField ResourceTextFields[] = {
    {"axisStartPrestige", ResourceAxisStartPrestige, 2, nullptr},
    {"alliedStartPrestige", ResourceAlliedStartPrestige, 2, nullptr},
    {"axisAirTransportNumber", ResourceAxisAirTransportNumber, 1, nullptr},
    {"alliedAirTransportNumber", ResourceAlliedAirTransportNumber, 1, nullptr},
    {"axisSeaTransportNumber", ResourceAxisSeaTransportNumber, 1, nullptr},
    {"alliedSeaTransportNumber", ResourceAlliedSeaTransportNumber, 1, nullptr},
    {"axisAirTransportType", ResourceAxisAirTransportType, 2, nullptr},
    {"alliedAirTransportType", ResourceAlliedAirTransportType, 2, nullptr},
    {"axisSeaTransportType", ResourceAxisSeaTransportType, 2, nullptr},
    {"alliedSeaTransportType", ResourceAlliedSeaTransportType, 2, nullptr},
};
const int ResourceTextFieldCount = sizeof ResourceTextFields / sizeof ResourceTextFields[0];

int TextFieldValue(const uint8_t *bytes, const TextField &field)
{
    if (field.size == 1)
        return bytes[field.offset];
    return int16_t(bytes[field.offset] | bytes[field.offset + 1] << 8);
}
