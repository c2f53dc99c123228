#pragma once

#include "feedbackframes.h"

#include <QByteArray>

#include <memory>

// Compresses feedback pictures as lossy WebP, fastest method, quality 60, one thread. It
// keeps one picture and one in-memory writer and makes the picture again only when the
// height changes. One thread uses it at a time.
class FeedbackEncoder
{
public:
    static constexpr int kWidth = 160;
    static constexpr int kMaxHeight = 1000;

    FeedbackEncoder();
    ~FeedbackEncoder();
    FeedbackEncoder(const FeedbackEncoder &) = delete;
    FeedbackEncoder &operator=(const FeedbackEncoder &) = delete;

    bool isReady() const { return m_ready; }
    // The first height rows of a 160-pixel-wide BGRA picture as a whole WebP file; empty
    // when it cannot be encoded.
    QByteArray encode(const FeedbackPixels &pixels, int height);

private:
    struct State;
    std::unique_ptr<State> m_state;
    bool m_ready = false;
    int m_height = kMaxHeight;
};
