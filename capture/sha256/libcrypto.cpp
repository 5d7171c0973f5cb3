/*
 * Keeps one libcrypto context for the object's whole life: Finish initialises it again after
 * reading the digest, so the next message needs no new allocation.
 */
#include <openssl/evp.h>

#include <new>

#include "capture/sha256.h"

namespace capture {

struct Sha256::State {
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  State() = default;
  ~State() { EVP_MD_CTX_free(context); }

  EVP_MD_CTX* context = EVP_MD_CTX_new();
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
  // EVP_MD_CTX_new reports failure as null, which must be caught before Reset uses the context.
  if (!state_->context) throw std::bad_alloc();
  Reset();
}

Sha256::~Sha256() = default;

void Sha256::Reset() {
  EVP_DigestInit_ex(state_->context, EVP_sha256(), nullptr);
}

void Sha256::Add(const uint8_t* bytes, size_t count) {
  EVP_DigestUpdate(state_->context, bytes, count);
}

std::array<uint8_t, 32> Sha256::Finish() {
  std::array<uint8_t, 32> digest{};
  EVP_DigestFinal_ex(state_->context, digest.data(), nullptr);
  Reset();
  return digest;
}

}  // namespace capture
