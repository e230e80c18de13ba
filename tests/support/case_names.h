#pragma once
// Names for the cases of parameterised tests.

#include <gtest/gtest.h>

#include <string>

// Names each case of a table after its `label`.
struct ByLabel {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& test) const
    {
        return test.param.label;
    }
};
