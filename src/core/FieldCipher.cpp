/*
 * Seals and opens stored texts with XChaCha20-Poly1305 under two subkeys of the data key: one keys
 * a SipHash that makes a deterministic nonce from the kind mark and padded plaintext, the other
 * encrypts. setKey must run before seal or open, and clear wipes all three keys and also runs on
 * destruction. A stored value is a two-character marker plus unpadded Base64 of nonce, ciphertext
 * and tag, written and read by the local coder helpers.
 */
#include "core/FieldCipher.h"

#include <QVarLengthArray>

#include <sodium.h>

#include <cstring>
#include <stdexcept>

namespace quorvan {

namespace {

constexpr char kMarker = '~';
constexpr char kNameMark = '1';
constexpr char kFreeMark = '2';
constexpr char kBase64Chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Subkeys of the data key: one for the synthetic nonces, one for the cipher.
constexpr char kKdfContext[crypto_kdf_CONTEXTBYTES + 1] = "QrvTexte";

void ensureSodium()
{
    // sodium_init runs once through the static local; a failure is remembered, so every later call
    // throws as well.
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium cannot be initialised");
}

char markOf(FieldCipher::Kind kind) { return kind == FieldCipher::Kind::Name ? kNameMark : kFreeMark; }

// There is always at least one spare byte for the 0x80 mark: 0 bytes give 32, 31 give 32, and 32
// give 64.
int paddedLength(int plainBytes) { return (plainBytes / FieldCipher::kFreeBlock + 1) * FieldCipher::kFreeBlock; }

// Unpadded Base64 length: 82 bytes give (328 + 2) / 3 = 110 characters, 27 full groups plus 2 for
// the last byte.
int base64Length(int binBytes) { return (binBytes * 4 + 2) / 3; }

// Base64 without padding. The stored values are no secrets: a table does it
// faster than a constant-time coder, and every field read and write passes here.
void toBase64(const unsigned char* in, int n, char* out)
{
    // Whole triples become four characters; a trailing 1 or 2 bytes become 2 or 3 characters with
    // no '=' padding.
    int i = 0;
    for (; i + 3 <= n; i += 3) {
        const unsigned v = unsigned(in[i]) << 16 | unsigned(in[i + 1]) << 8 | in[i + 2];
        *out++ = kBase64Chars[v >> 18];
        *out++ = kBase64Chars[(v >> 12) & 63];
        *out++ = kBase64Chars[(v >> 6) & 63];
        *out++ = kBase64Chars[v & 63];
    }
    if (n - i == 1) {
        const unsigned v = unsigned(in[i]) << 16;
        *out++ = kBase64Chars[v >> 18];
        *out++ = kBase64Chars[(v >> 12) & 63];
    } else if (n - i == 2) {
        const unsigned v = unsigned(in[i]) << 16 | unsigned(in[i + 1]) << 8;
        *out++ = kBase64Chars[v >> 18];
        *out++ = kBase64Chars[(v >> 12) & 63];
        *out++ = kBase64Chars[(v >> 6) & 63];
    }
}

struct Base64Table {
    // Covers the 128 ASCII codes; -1 marks every character outside the alphabet.
    std::array<signed char, 128> value{};
    Base64Table()
    {
        value.fill(-1);
        for (int i = 0; i < 64; ++i) value[size_t(kBase64Chars[i])] = static_cast<signed char>(i);
    }
};

// The bytes of a Base64 text without padding (as toBase64 writes it); -1 when it is none.
int fromBase64(QStringView text, unsigned char* out)
{
    static const Base64Table table;
    const qsizetype n = text.size();
    // A length of 4k+1 characters cannot come from whole bytes.
    if (n % 4 == 1) return -1;
    const auto digit = [&](qsizetype i) {
        const char16_t c = text[i].unicode();
        return c < 128 ? int(table.value[c]) : -1;
    };
    int written = 0;
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        const int a = digit(i), b = digit(i + 1), c = digit(i + 2), d = digit(i + 3);
        // The OR is negative when any digit is -1.
        if ((a | b | c | d) < 0) return -1;
        const unsigned v = unsigned(a) << 18 | unsigned(b) << 12 | unsigned(c) << 6 | unsigned(d);
        out[written++] = static_cast<unsigned char>(v >> 16);
        out[written++] = static_cast<unsigned char>(v >> 8);
        out[written++] = static_cast<unsigned char>(v);
    }
    // A tail of 2 or 3 characters yields 1 or 2 bytes; with 2 characters the third digit is taken
    // as 0.
    if (n - i >= 2) {
        const int a = digit(i), b = digit(i + 1), c = n - i == 3 ? digit(i + 2) : 0;
        if ((a | b | c) < 0) return -1;
        const unsigned v = unsigned(a) << 18 | unsigned(b) << 12 | unsigned(c) << 6;
        out[written++] = static_cast<unsigned char>(v >> 16);
        if (n - i == 3) out[written++] = static_cast<unsigned char>(v >> 8);
        // Only the form toBase64 writes: the bits past the last byte are zero.
        if ((v & (n - i == 3 ? 0xFFu : 0xFFFFu)) != 0) return -1;
    }
    // The caller's buffer must hold at least three quarters of the text length; open sizes it to
    // the full text length.
    return written;
}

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
    // The nonce key and the SipHash output sizes are tied to kNonceBytes, because seal writes the
    // hash straight into the stored nonce bytes.
    static_assert(crypto_shorthash_siphashx24_KEYBYTES == 16 && crypto_shorthash_siphashx24_BYTES == kNonceBytes);
    // The same context with subkey ids 1 and 2 gives two separate keys; changing either id or the
    // context would leave already stored values unopenable.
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
    // Without a key the result is an empty array, not zero bytes of key length.
    if (!hasKey_) return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(key_.data()), kKeyBytes);
}

std::optional<FieldCipher::Kind> FieldCipher::kindOf(QStringView stored)
{
    // The value needs at least the two marker characters to be recognised.
    if (stored.size() < 2 || stored[0] != QLatin1Char(kMarker)) return std::nullopt;
    if (stored[1] == QLatin1Char(kNameMark)) return Kind::Name;
    if (stored[1] == QLatin1Char(kFreeMark)) return Kind::Free;
    return std::nullopt;
}

int FieldCipher::storedLength(Kind kind, int plainBytes)
{
    // Example: a 40-byte free text pads to 64, 16 + 64 + 16 = 96 bytes, 128 Base64 characters, 130
    // stored.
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
    // seal throws std::logic_error without a key, and std::invalid_argument for a name plaintext
    // not exactly kNameBytes long.
    if (!hasKey_) throw std::logic_error("no data key");
    if (kind == Kind::Name && plain.size() != kNameBytes) throw std::invalid_argument("name plaintext of wrong length");
    const int padded = kind == Kind::Name ? kNameBytes : paddedLength(int(plain.size()));
    // message for the nonce: the kind, then the padded plaintext
    QVarLengthArray<unsigned char, 128> msg(1 + padded);
    // The leading mark puts the kind into the hash, so the same bytes sealed as name and as free
    // text get different nonces.
    msg[0] = static_cast<unsigned char>(markOf(kind));
    if (!plain.isEmpty()) std::memcpy(msg.data() + 1, plain.constData(), size_t(plain.size()));
    if (kind == Kind::Free) {
        // Example: 5 plaintext bytes put 0x80 at padded position 5 and zeros through position 31.
        msg[1 + plain.size()] = 0x80;
        std::memset(msg.data() + 2 + plain.size(), 0, size_t(padded - plain.size() - 1));
    }
    const int binBytes = kNonceBytes + padded + kTagBytes;
    QVarLengthArray<unsigned char, 128> bin(binBytes);
    // The 16-byte hash lands at the start of bin as the stored nonce; the cipher's 24-byte nonce
    // is those bytes followed by 8 zeros.
    crypto_shorthash_siphashx24(bin.data(), msg.data(), size_t(msg.size()), nonceKey_.data());
    unsigned char nonce[crypto_aead_xchacha20poly1305_ietf_NPUBBYTES] = {};
    std::memcpy(nonce, bin.data(), size_t(kNonceBytes));
    // The marker is authenticated as associated data, so a value relabelled with the other mark
    // fails to open.
    const unsigned char ad[2] = {static_cast<unsigned char>(kMarker), static_cast<unsigned char>(markOf(kind))};
    unsigned long long cipherBytes = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(bin.data() + kNonceBytes, &cipherBytes, msg.data() + 1, size_t(padded),
                                               ad, sizeof ad, nullptr, nonce, textKey_.data());
    // The padded plaintext copy is wiped before returning.
    sodium_memzero(msg.data(), size_t(msg.size()));
    const int textLength = 2 + base64Length(binBytes);
    QVarLengthArray<char, 192> text(textLength);
    text[0] = kMarker;
    text[1] = markOf(kind);
    toBase64(bin.data(), binBytes, text.data() + 2);
    // Every character written is ASCII, so Latin-1 conversion keeps it exactly.
    return QString::fromLatin1(text.data(), textLength);
}

std::optional<QByteArray> FieldCipher::open(Kind kind, QStringView stored) const
{
    if (!hasKey_ || kindOf(stored) != kind) return std::nullopt;
    if (kind == Kind::Name && stored.size() != kNameStoredLength) return std::nullopt;
    // Over-long texts are rejected before anything is allocated or decoded.
    if (stored.size() > 4096) return std::nullopt;
    QVarLengthArray<unsigned char, 128> bin(stored.size());
    const int binBytes = fromBase64(stored.mid(2), bin.data());
    // This also catches a failed decode (-1) and any value too short for nonce, tag and the
    // smallest plaintext of its kind.
    if (binBytes < kNonceBytes + kTagBytes + (kind == Kind::Name ? kNameBytes : kFreeBlock)) return std::nullopt;
    unsigned char nonce[crypto_aead_xchacha20poly1305_ietf_NPUBBYTES] = {};
    std::memcpy(nonce, bin.data(), size_t(kNonceBytes));
    const unsigned char ad[2] = {static_cast<unsigned char>(kMarker), static_cast<unsigned char>(markOf(kind))};
    QByteArray plain(binBytes - kNonceBytes - kTagBytes, '\0');
    unsigned long long plainBytes = 0;
    // Decryption fails whenever a byte, the marker, or the key differs from the ones used when
    // sealing.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &plainBytes, nullptr,
                                                   bin.data() + kNonceBytes, size_t(binBytes - kNonceBytes), ad, sizeof ad,
                                                   nonce, textKey_.data()) != 0)
        return std::nullopt;
    if (kind == Kind::Free) {
        // Undo the padding: the last 0x80 before the trailing zeros.
        qsizetype end = plain.size();
        while (end > 0 && plain[end - 1] == '\0') --end;
        // A plaintext without the 0x80 mark, such as all zeros, is rejected as not sealed by this
        // code.
        if (end == 0 || static_cast<unsigned char>(plain[end - 1]) != 0x80) return std::nullopt;
        plain.truncate(end - 1);
    }
    return plain;
}

}  // namespace quorvan
