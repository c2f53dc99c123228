#pragma once

#include "support/livecountwatch.h"

#include "zvrender/foundation/statictables.h"
#include "zvrender/gpu/zvtexturemanager.h"

#include <gtest/gtest.h>

#include <atomic>

// A test of an element kind that counts its live elements: the texture thread runs, and
// at the end the test waits until every element it made is gone (LiveCountWatch).
template <std::atomic<int> &LiveCount>
class LiveElementTest : public testing::Test
{
protected:
    void SetUp() override { ZvTextureManager::instance().start(); }
    void TearDown() override { EXPECT_TRUE(m_live.waitUntilAllGone()) << "an element outlived its test"; }

private:
    LiveCountWatch m_live{LiveCount};
};

// Sets the engine's language for one scope.
struct LanguageScope
{
    explicit LanguageScope(int language) : saved(engineLanguage.load()) { engineLanguage.store(language); }
    ~LanguageScope() { engineLanguage.store(saved); }
    int saved;
};
