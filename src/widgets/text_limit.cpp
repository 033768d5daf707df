/*
 * Counts and trims text by grapheme clusters: QTextBoundaryFinder steps from one user-perceived
 * character boundary to the next, and both methods count those steps.
 */
#include "text_limit.h"

#include <QTextBoundaryFinder>

int TextLimit::count(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int characters = 0;
    // The first boundary found is the end of the first character, so the count of boundaries is
    // the count of characters; an empty text returns -1 at once and gives 0.
    while (finder.toNextBoundary() != -1)
        ++characters;
    return characters;
}

QString TextLimit::cut(const QString &text, int max)
{
    if (max <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int characters = 0;
    qsizetype end = 0;
    while ((end = finder.toNextBoundary()) != -1) {
        // `end` is the boundary after the max-th character, so left(end) keeps whole clusters: for
        // max 1 on an e followed by a combining accent, end is 2, not 1.
        if (++characters == max)
            return text.left(end);
    }
    return text;
}
