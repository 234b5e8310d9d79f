#pragma once
// IYOXCharCache: a window's cache of laid-out text. The window only owns and drops it;
// the text service builds it. Every geometry change drops the caches up the chain.

class IYOXCharCache {
public:
    virtual ~IYOXCharCache() = default;
};
