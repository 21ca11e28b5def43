#pragma once

// Encryption of stored texts under the stick's data key (XChaCha20-Poly1305,
// libsodium). The nonce of a value is a keyed hash of its padded plaintext
// (SipHash-2-4 with 128 bits of output: a synthetic nonce, completed to the
// cipher's 24 bytes with zeros), so one text under one key always gives the
// same stored value: the program finds records by their stored name. What an
// encrypted stick reveals of its texts is therefore which stored values are
// equal (and, for free texts, their length in steps of kFreeBlock bytes).
//
// Stored form: a marker of two characters ("~1" a width-50 text, "~2" a free
// text) and the Base64 text (standard alphabet, without padding) of the
// synthetic nonce, ciphertext and tag.
// A width-50 text is always kNameStoredLength characters long; its plaintext is
// 50 bytes, one position of the scrambler's alphabet per character, 0-padded.
// A free text is UTF-8, padded with 0x80 and zeros to a multiple of kFreeBlock.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace quorvan {

class FieldCipher {
public:
    static constexpr int kKeyBytes = 32;
    static constexpr int kNameBytes = 50;
    static constexpr int kFreeBlock = 32;
    static constexpr int kNonceBytes = 16;  // the synthetic nonce as stored
    static constexpr int kTagBytes = 16;
    enum class Kind { Name, Free };

    FieldCipher() = default;
    ~FieldCipher();
    FieldCipher(const FieldCipher&) = delete;
    FieldCipher& operator=(const FieldCipher&) = delete;

    // A new random data key.
    static QByteArray newKey();

    void setKey(const QByteArray& key);  // kKeyBytes bytes; throws std::invalid_argument otherwise
    void clear();                        // wipes the key from memory
    bool hasKey() const { return hasKey_; }
    QByteArray key() const;              // the data key itself, for wrapping it

    // Name: plain is exactly kNameBytes bytes. Free: any number of bytes.
    QString seal(Kind kind, const QByteArray& plain) const;
    // The plaintext (a free text without its padding); nothing when the value is
    // not a sealed value of that kind, was changed or belongs to another key.
    std::optional<QByteArray> open(Kind kind, QStringView stored) const;

    // The kind the stored value's marker names; nothing for any other text.
    static std::optional<Kind> kindOf(QStringView stored);
    static int storedLength(Kind kind, int plainBytes);
    static constexpr int kNameStoredLength = 2 + ((kNonceBytes + kNameBytes + kTagBytes) * 4 + 2) / 3;
    // True when the stored value is a sealed value that a text field of this
    // width can hold: a width-50 text, or a free text of at most 3 bytes (UTF-8)
    // per character of the width. The width of the field bounds the plaintext.
    static bool fitsWidth(QStringView stored, int width);

private:
    std::array<unsigned char, kKeyBytes> key_{};
    std::array<unsigned char, 16> nonceKey_{};
    std::array<unsigned char, kKeyBytes> textKey_{};
    bool hasKey_ = false;
};

}  // namespace quorvan
