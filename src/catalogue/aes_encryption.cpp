#include "catalogue/aes_encryption.h"

#include <QByteArray>
#include <QCryptographicHash>

#include "core/user_trace.h"

namespace mivra {

AESEncryption::AESEncryption(std::string key, std::string vector) : key_(std::move(key)), vector_(std::move(vector)) {
    crypto_.initialize();
    crypto_.initAES(kCipherName, key_, vector_);
    UserTrace::getInstance().print("AESEncryption_package AESEncryption.AESEncryption", "ANE Crypto Version: " + Crypto::version);
}

void AESEncryption::init(const std::string& vector) { crypto_.initAES(kCipherName, key_, vector); }

std::string AESEncryption::encrypt(const std::string& text) { return crypto_.encrypt(text); }

std::string AESEncryption::decrypt(const std::string& text) { return crypto_.decrypt(text); }

std::string AESEncryption::makeHash(const std::string& text) { return crypto_.md5(text, kDigestForm); }

std::string AESEncryption::makeHashAS(const std::string& text) {
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Md5).toBase64();
    return digest.toHex().toStdString();
}

}  // namespace mivra
