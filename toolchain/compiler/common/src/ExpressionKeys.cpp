#include "compiler/ExpressionKeys.h"

namespace compiler {

std::size_t ExpressionKeyTable::bucket_of(const KeyBytes& bytes) {
  unsigned sum = 0;
  for (char c : bytes) sum += static_cast<unsigned>(static_cast<signed char>(c));
  return sum & (kBuckets - 1);
}

ExpressionKey* ExpressionKeyTable::intern(const KeyBytes& bytes) {
  if (bytes.size() > kMaxKey) return nullptr;
  const std::size_t bucket = bucket_of(bytes);
  for (std::uint32_t i = buckets_[bucket]; i != kNone; i = next_[i]) {
    if (keys_[i].bytes != bytes) continue;
    if (keys_[i].interned < 0xFFFF) ++keys_[i].interned;
    return &keys_[i];
  }
  if (keys_.size() >= 0xFFFF) return nullptr;
  ExpressionKey k;
  k.bytes = bytes;
  k.number = static_cast<std::uint16_t>(keys_.size() + 1);
  k.interned = 1;
  keys_.push_back(std::move(k));
  next_.push_back(buckets_[bucket]);
  buckets_[bucket] = static_cast<std::uint32_t>(keys_.size() - 1);
  return &keys_.back();
}

std::uint16_t ExpressionKeyTable::find(const KeyBytes& bytes) const {
  if (bytes.size() > kMaxKey) return 0;
  for (std::uint32_t i = buckets_[bucket_of(bytes)]; i != kNone; i = next_[i])
    if (keys_[i].bytes == bytes) return keys_[i].number;
  return 0;
}

void ExpressionKeyTable::reset() {
  keys_.clear();
  next_.clear();
  buckets_.assign(kBuckets, kNone);
}

}  // namespace compiler
