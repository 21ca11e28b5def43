#include "FieldCipher.h"

#include <QVarLengthArray>

#include <sodium.h>

#include <cstring>
#include <stdexcept>

namespace quorvan {

namespace {

constexpr char kMarker = '~';
constexpr char kNameMark = '1';
constexpr char kFreeMark = '2';
constexpr int kBase64 = sodium_base64_VARIANT_ORIGINAL_NO_PADDING;
// Subkeys of the data key: one for the synthetic nonces, one for the cipher.
constexpr char kKdfContext[crypto_kdf_CONTEXTBYTES + 1] = "QrvTexte";

void ensureSodium()
{
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium cannot be initialised");
}

char markOf(FieldCipher::Kind kind) { return kind == FieldCipher::Kind::Name ? kNameMark : kFreeMark; }

int paddedLength(int plainBytes) { return (plainBytes / FieldCipher::kFreeBlock + 1) * FieldCipher::kFreeBlock; }

int base64Length(int binBytes) { return (binBytes * 4 + 2) / 3; }

}  // namespace

FieldCipher::~FieldCipher() { clear(); }

QByteArray FieldCipher::newKey()
{
    ensureSodium();
    QByteArray key(kKeyBytes, '\0');
    randombytes_buf(key.data(), size_t(kKeyBytes));
    return key;
}

void FieldCipher::setKey(const QByteArray& key)
{
    if (key.size() != kKeyBytes) throw std::invalid_argument("data key of wrong length");
    ensureSodium();
    std::memcpy(key_.data(), key.constData(), size_t(kKeyBytes));
    crypto_kdf_derive_from_key(nonceKey_.data(), nonceKey_.size(), 1, kKdfContext, key_.data());
    crypto_kdf_derive_from_key(textKey_.data(), textKey_.size(), 2, kKdfContext, key_.data());
    hasKey_ = true;
}

void FieldCipher::clear()
{
    sodium_memzero(key_.data(), key_.size());
    sodium_memzero(nonceKey_.data(), nonceKey_.size());
    sodium_memzero(textKey_.data(), textKey_.size());
    hasKey_ = false;
}

QByteArray FieldCipher::key() const
{
    if (!hasKey_) return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(key_.data()), kKeyBytes);
}

std::optional<FieldCipher::Kind> FieldCipher::kindOf(QStringView stored)
{
    if (stored.size() < 2 || stored[0] != QLatin1Char(kMarker)) return std::nullopt;
    if (stored[1] == QLatin1Char(kNameMark)) return Kind::Name;
    if (stored[1] == QLatin1Char(kFreeMark)) return Kind::Free;
    return std::nullopt;
}

int FieldCipher::storedLength(Kind kind, int plainBytes)
{
    const int padded = kind == Kind::Name ? kNameBytes : paddedLength(plainBytes);
    return 2 + base64Length(kNonceBytes + padded + kTagBytes);
}

bool FieldCipher::fitsWidth(QStringView stored, int width)
{
    const auto kind = kindOf(stored);
    if (!kind) return false;
    if (*kind == Kind::Name) return stored.size() == kNameStoredLength;
    // One of the lengths a free text of up to 3 bytes per character can have.
    for (int padded = kFreeBlock; padded <= paddedLength(3 * width); padded += kFreeBlock)
        if (stored.size() == 2 + base64Length(kNonceBytes + padded + kTagBytes)) return true;
    return false;
}

QString FieldCipher::seal(Kind kind, const QByteArray& plain) const
{
    if (!hasKey_) throw std::logic_error("no data key");
    if (kind == Kind::Name && plain.size() != kNameBytes) throw std::invalid_argument("name plaintext of wrong length");
    const int padded = kind == Kind::Name ? kNameBytes : paddedLength(int(plain.size()));
    // message for the nonce: the kind, then the padded plaintext
    QVarLengthArray<unsigned char, 128> msg(1 + padded);
    msg[0] = static_cast<unsigned char>(markOf(kind));
    std::memcpy(msg.data() + 1, plain.constData(), size_t(plain.size()));
    if (kind == Kind::Free) {
        msg[1 + plain.size()] = 0x80;
        std::memset(msg.data() + 2 + plain.size(), 0, size_t(padded - plain.size() - 1));
    }
    const int binBytes = kNonceBytes + padded + kTagBytes;
    QVarLengthArray<unsigned char, 128> bin(binBytes);
    crypto_generichash(bin.data(), kNonceBytes, msg.data(), size_t(msg.size()), nonceKey_.data(), nonceKey_.size());
    const unsigned char ad[2] = {static_cast<unsigned char>(kMarker), static_cast<unsigned char>(markOf(kind))};
    unsigned long long cipherBytes = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(bin.data() + kNonceBytes, &cipherBytes, msg.data() + 1, size_t(padded),
                                               ad, sizeof ad, nullptr, bin.data(), textKey_.data());
    sodium_memzero(msg.data(), size_t(msg.size()));
    const int textLength = 2 + base64Length(binBytes);
    QVarLengthArray<char, 192> text(textLength + 1);
    text[0] = kMarker;
    text[1] = markOf(kind);
    sodium_bin2base64(text.data() + 2, size_t(textLength - 1), bin.data(), size_t(binBytes), kBase64);
    return QString::fromLatin1(text.data(), textLength);
}

std::optional<QByteArray> FieldCipher::open(Kind kind, QStringView stored) const
{
    if (!hasKey_ || kindOf(stored) != kind) return std::nullopt;
    const qsizetype textLength = stored.size() - 2;
    if (kind == Kind::Name && stored.size() != kNameStoredLength) return std::nullopt;
    if (textLength > 4096) return std::nullopt;
    QVarLengthArray<char, 192> text(textLength);
    for (qsizetype i = 0; i < textLength; ++i) {
        const char16_t c = stored[i + 2].unicode();
        if (c > 127) return std::nullopt;
        text[i] = char(c);
    }
    QVarLengthArray<unsigned char, 128> bin(textLength);
    size_t binBytes = 0;
    if (sodium_base642bin(bin.data(), size_t(bin.size()), text.data(), size_t(textLength), nullptr, &binBytes, nullptr,
                          kBase64) != 0)
        return std::nullopt;
    if (binBytes < size_t(kNonceBytes + kTagBytes + (kind == Kind::Name ? kNameBytes : kFreeBlock))) return std::nullopt;
    const unsigned char ad[2] = {static_cast<unsigned char>(kMarker), static_cast<unsigned char>(markOf(kind))};
    QByteArray plain(int(binBytes - kNonceBytes - kTagBytes), '\0');
    unsigned long long plainBytes = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &plainBytes, nullptr,
                                                   bin.data() + kNonceBytes, binBytes - kNonceBytes, ad, sizeof ad,
                                                   bin.data(), textKey_.data()) != 0)
        return std::nullopt;
    if (kind == Kind::Free) {
        // Undo the padding: the last 0x80 before the trailing zeros.
        qsizetype end = plain.size();
        while (end > 0 && plain[end - 1] == '\0') --end;
        if (end == 0 || static_cast<unsigned char>(plain[end - 1]) != 0x80) return std::nullopt;
        plain.truncate(end - 1);
    }
    return plain;
}

}  // namespace quorvan
