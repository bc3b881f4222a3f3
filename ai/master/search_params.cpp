/*
 * Ties the text name of each search constant to its SearchParams field and its permitted range, so
 * that a value can be set by name at run time. One constant table serves both functions: one hands
 * out a view of it, the other scans it and writes through the matching row's member pointer. The
 * table holds no current values; those live in the object the caller passes.
 */
#include "ai/master/search_params.h"

#include <array>

namespace lumora::master {
namespace {

// A member pointer names a field, not an object, so one row works on any SearchParams. A field
// without a row cannot be set by name.
constexpr std::array ParamTable{
    SearchParamInfo{"leafVcfDepth", &SearchParams::leafVcfDepth, 1, 20},
    SearchParamInfo{"leafVcfNodes", &SearchParams::leafVcfNodes, 0, 10000},
    SearchParamInfo{"maxBranch", &SearchParams::maxBranch, 1, 64},
    SearchParamInfo{"staticCutDepth", &SearchParams::staticCutDepth, 0, 20},
    SearchParamInfo{"staticCutMargin", &SearchParams::staticCutMargin, 0, 5000},
    SearchParamInfo{"passFromDepth", &SearchParams::passFromDepth, 1, 99},
    SearchParamInfo{"passReduction", &SearchParams::passReduction, 1, 20},
    SearchParamInfo{"threatFourReductionFrom", &SearchParams::threatFourReductionFrom, 1, 99},
    SearchParamInfo{"lmrFromMove", &SearchParams::lmrFromMove, 1, 64},
    SearchParamInfo{"lmrFromDepth", &SearchParams::lmrFromDepth, 1, 99},
    SearchParamInfo{"lmrBase", &SearchParams::lmrBase, -1000, 1000},
    SearchParamInfo{"lmrScale", &SearchParams::lmrScale, 0, 1000},
    SearchParamInfo{"lmrMax", &SearchParams::lmrMax, 0, 20},
    SearchParamInfo{"lmrPolicyScale", &SearchParams::lmrPolicyScale, 0, 10000},
    SearchParamInfo{"lmrPolicyBias", &SearchParams::lmrPolicyBias, -10000, 10000},
    SearchParamInfo{"lmrPolicyMax", &SearchParams::lmrPolicyMax, 0, 20},
    SearchParamInfo{"lmrPvLess", &SearchParams::lmrPvLess, 0, 9},
    SearchParamInfo{"lmrThreeLess", &SearchParams::lmrThreeLess, 0, 9},
    SearchParamInfo{"killerBonus", &SearchParams::killerBonus, 0, 100000},
    SearchParamInfo{"threatFreeQuarters", &SearchParams::threatFreeQuarters, 0, 64},
    SearchParamInfo{"moveCountBase", &SearchParams::moveCountBase, 1, 99},
    SearchParamInfo{"moveCountSlope", &SearchParams::moveCountSlope, 0, 100},
    SearchParamInfo{"razorDepth", &SearchParams::razorDepth, 0, 20},
    SearchParamInfo{"razorMargin", &SearchParams::razorMargin, 0, 5000},
    SearchParamInfo{"futilityDepth", &SearchParams::futilityDepth, 0, 20},
    SearchParamInfo{"futilityMargin", &SearchParams::futilityMargin, 0, 5000},
    SearchParamInfo{"singularDepth", &SearchParams::singularDepth, 0, 99},
    SearchParamInfo{"singularTableDepth", &SearchParams::singularTableDepth, 0, 20},
    SearchParamInfo{"singularMargin", &SearchParams::singularMargin, 0, 5000},
};

}  // namespace

std::span<const SearchParamInfo> searchParamTable() {
    // The span points into static storage, so it stays valid after the return.
    return ParamTable;
}

bool setSearchParam(SearchParams& params, std::string_view name, int value) {
    // Names must match exactly, case included; the first match settles the result.
    for (const SearchParamInfo& p : ParamTable)
        if (name == p.name) {
            // Both ends are allowed: maxBranch takes 1 and 64, while 0 and 65 are refused before
            // anything is written.
            if (value < p.least || value > p.most) return false;
            params.*p.field = value;
            return true;
        }
    return false;
}

}  // namespace lumora::master
