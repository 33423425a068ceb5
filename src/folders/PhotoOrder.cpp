#include "folders/PhotoOrder.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>
#include <optional>

namespace {

// Each name's collation key, computed once and only when first compared
// (the date orders need names for equal dates only). Qt's C-locale collator
// compares without case but its sort keys keep the case, so there the key
// is the case-folded name itself.
class NameKeys {
public:
    explicit NameKeys(const std::vector<PhotoSortItem>& items) : items_(items)
    {
        collator_.setCaseSensitivity(Qt::CaseInsensitive);
        collator_.setNumericMode(false);
        plain_ = collator_.locale().language() == QLocale::C;
        if (plain_)
            folded_.resize(items.size());
        else
            collated_.resize(items.size());
    }
    int compare(int a, int b)
    {
        if (plain_) return folded(a).compare(folded(b));
        return collated(a).compare(collated(b));
    }

private:
    const QString& folded(int i)
    {
        std::optional<QString>& key = folded_[size_t(i)];
        if (!key) key = items_[size_t(i)].name.toCaseFolded();
        return *key;
    }
    const QCollatorSortKey& collated(int i)
    {
        std::optional<QCollatorSortKey>& key = collated_[size_t(i)];
        if (!key) key = collator_.sortKey(items_[size_t(i)].name);
        return *key;
    }

    const std::vector<PhotoSortItem>& items_;
    QCollator collator_;  // the user's locale
    bool plain_ = false;
    std::vector<std::optional<QString>> folded_;
    std::vector<std::optional<QCollatorSortKey>> collated_;
};

}  // namespace

std::vector<int> PhotoDisplayOrder(const std::vector<PhotoSortItem>& items, int sortOrder,
                                   int stripDirection)
{
    std::vector<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    if (items.size() < 2) return order;
    NameKeys keys(items);
    auto ascending = [&](int a, int b) {
        const PhotoSortItem& x = items[size_t(a)];
        const PhotoSortItem& y = items[size_t(b)];
        int c = 0;
        if (sortOrder == 2) c = x.dateKey.compare(y.dateKey);
        if (sortOrder == 3) c = x.exifKey.compare(y.exifKey);
        if (c == 0) c = keys.compare(a, b);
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
