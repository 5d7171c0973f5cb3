// libcrypto's SHA-256 functions themselves, not its EVP interface: EVP brings in every
// algorithm's provider, three megabytes in a statically linked program, for the same
// CPU-dispatched code.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include "capture/sha256.h"

namespace capture {

struct Sha256::State {
  SHA256_CTX context;
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
  Reset();
}

Sha256::~Sha256() = default;

void Sha256::Reset() {
  SHA256_Init(&state_->context);
}

void Sha256::Add(const uint8_t* bytes, size_t count) {
  SHA256_Update(&state_->context, bytes, count);
}

std::array<uint8_t, 32> Sha256::Finish() {
  std::array<uint8_t, 32> digest{};
  SHA256_Final(digest.data(), &state_->context);
  Reset();
  return digest;
}

}  // namespace capture
