// Document tests need a program folder without shipped content: a job's paper and design names
// would otherwise be replaced by the installed content's first entries when it is reopened.
#pragma once
#include <gtest/gtest.h>

#include "base/SystemHelpers.h"
#include "support/TestProcess.h"

namespace qytest {

class NoShippedContent : public testing::Environment {
public:
    void SetUp() override
    {
        m_previous = GetDataFolder();
        ASSERT_TRUE(SetDataFolder(m_empty.Path().c_str()));
    }
    void TearDown() override { SetDataFolder(m_previous.c_str()); }

private:
    TempFolder m_empty;
    std::wstring m_previous;
};

} // namespace qytest
