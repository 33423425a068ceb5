#include "folders/PhotoOrder.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>

namespace {

QCollator nameCollator()
{
    QCollator collator;  // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    return collator;
}

// Sort keys are computed once per name. Qt's sort keys of the C locale
// ignore the case setting, so names are case-folded first.
std::vector<QCollatorSortKey> nameKeys(const std::vector<PhotoSortItem>& items)
{
    const QCollator collator = nameCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(items.size());
    for (const PhotoSortItem& item : items) keys.push_back(collator.sortKey(item.name.toCaseFolded()));
    return keys;
}

}  // namespace

std::vector<int> PhotoDisplayOrder(const std::vector<PhotoSortItem>& items, int sortOrder,
                                   int stripDirection)
{
    std::vector<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    if (items.size() < 2) return order;
    const std::vector<QCollatorSortKey> keys = nameKeys(items);
    auto ascending = [&](int a, int b) {
        const PhotoSortItem& x = items[size_t(a)];
        const PhotoSortItem& y = items[size_t(b)];
        int c = 0;
        if (sortOrder == 2) c = x.dateKey.compare(y.dateKey);
        if (sortOrder == 3) c = x.exifKey.compare(y.exifKey);
        if (c == 0) c = keys[size_t(a)].compare(keys[size_t(b)]);
        if (c == 0) c = x.name.compare(y.name);
        return c;
    };
    const bool fromLeft = stripDirection == 1;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = ascending(a, b);
        return fromLeft ? c < 0 : c > 0;
    });
    return order;
}
