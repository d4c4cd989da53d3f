#include "tools/office-unit/UnitModels.h"

namespace officeunit {
namespace {

constexpr UnitModel kModels[] = {
    {1, Family::Comma, false, 10000.0 / 2400, "Rochelle"},
    {2, Family::Comma, false, 10000.0 / 4800, "YES Identifier"},
    {3, Family::Whozz, false, 10000.0 / 9600, "Whozz Calling 2"},
    {7, Family::Whozz, false, 10000.0 / 9600, "Whozz Calling 4/8 with memory"},
    // A datagram goes whole; what paces a download is the unit's own work.
    {3, Family::Whozz, true, 0.2, "Whozz Calling 2 Ethernet"},
};

}  // namespace

const UnitModel* FindModel(int code, bool ethernet) {
    for (const UnitModel& model : kModels)
        if (model.code == code && model.ethernet == ethernet) return &model;
    return nullptr;
}

}  // namespace officeunit
