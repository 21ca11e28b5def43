#pragma once

// A template replaced byte for byte: every placeholder is overwritten by its
// value padded with blanks or cut to the placeholder's own length, so the letter
// has exactly as many bytes as the template and every byte outside the
// placeholders unchanged. Used for .DOC files and for any file that is not one
// of the word processors' zip archives.

#include "masterdata/letters/LetterTemplate.h"

#include <vector>

namespace quorvan::letters {

class DocTemplate : public LetterTemplate {
public:
    DocTemplate(QByteArray content, const Markers& markers);

    TemplateKind kind() const override { return TemplateKind::Bytes; }
    std::optional<QByteArray> render(const ValueFor& valueFor, QString* error) const override;

    const std::vector<Placeholder>& placeholders() const { return places_; }

private:
    QByteArray content_;
    std::vector<Placeholder> places_;
};

}  // namespace quorvan::letters
