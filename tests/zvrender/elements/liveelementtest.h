#pragma once

#include "support/testenvironment.h"

#include "zvrender/foundation/statictables.h"
#include "zvrender/gpu/zvtexturemanager.h"

#include <gtest/gtest.h>

#include <atomic>

// A test of an element kind that counts its live elements: the texture thread runs, and
// at the end the test waits until every element it made is gone. A worker that still
// draws when the test lets go of its element ends it on its own; waiting for that keeps
// any worker from outliving the test program.
template <std::atomic<int> &LiveCount>
class LiveElementTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZvTextureManager::instance().start();
        m_live = LiveCount.load();
    }
    void TearDown() override
    {
        EXPECT_TRUE(testenv::waitUntil([this] { return LiveCount.load() <= m_live; }))
            << "an element outlived its test";
    }

private:
    int m_live = 0;
};

// Sets the engine's language for one scope.
struct LanguageScope
{
    explicit LanguageScope(int language) : saved(engineLanguage.load()) { engineLanguage.store(language); }
    ~LanguageScope() { engineLanguage.store(saved); }
    int saved;
};
