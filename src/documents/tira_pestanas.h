#pragma once
// The tab strip of a document window as the document code reads it: one tab
// per grid (0 tasks, 1 articles, 2 other concepts), each shown or hidden and
// with its caption. The window that owns the strip answers for it.

#include <QString>

class TiraPestanas {
public:
    virtual ~TiraPestanas() = default;
    virtual bool TabVisible(int tab) const = 0;
    virtual QString TabCaption(int tab) const = 0;
};
