// Names of parameterised test cases: the case's number in its list, so that
// CTest lists the same names on every build (gtest would otherwise print
// the bytes of a struct parameter).
#pragma once

#include <string>

#include <gtest/gtest.h>

namespace luma::test {

struct CaseNumber {
  template <typename Parameter>
  std::string operator()(const ::testing::TestParamInfo<Parameter> &info) const {
    return "case" + std::to_string(info.index);
  }
};

}  // namespace luma::test
