/*
 * Keeps the template bytes and the placeholder positions that PlaceholderScanner finds once;
 * render copies the bytes and overwrites each placeholder's span in place with the fitted value.
 */
#include "masterdata/letters/DocTemplate.h"

#include <cstring>

namespace quorvan::letters {

DocTemplate::DocTemplate(QByteArray content, const Markers& markers) : content_(std::move(content))
{
    places_ = PlaceholderScanner(markers).scanBytes(content_);
    names_.reserve(qsizetype(places_.size()));
    for (const auto& p : places_) names_ << p.name;
}

std::optional<QByteArray> DocTemplate::render(const ValueFor& valueFor, QString*) const
{
    QByteArray out = content_;
    char* d = out.data();  // one deep copy of the template
    for (size_t i = 0; i < places_.size(); ++i) {
        const Placeholder& p = places_[i];
        const std::optional<QString> v = valueFor(int(i), p.name);
        // No value: the placeholder's original bytes stay in the letter.
        if (!v) continue;
        const QByteArray bytes = PlaceholderScanner::fitted(*v, p);
        std::memcpy(d + p.offset, bytes.constData(), size_t(p.length));
    }
    return out;
}

}  // namespace quorvan::letters
