// Named shared memory between processes, in place of named file mappings.
//
// The creator owns the name: the object is made readable and writable by this user only
// and is removed when the creator closes it. Because such objects outlive a creator that
// crashed, the creator holds a shared lock on the object for as long as it lives; an object
// whose lock nobody holds has been abandoned and may be replaced.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class SharedMemory {
 public:
  SharedMemory() = default;
  ~SharedMemory();
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;
  SharedMemory(SharedMemory&& other) noexcept;
  SharedMemory& operator=(SharedMemory&& other) noexcept;

  // Creates `size` zero-filled bytes under `name` and maps them. An abandoned object of that
  // name is replaced; one still held by its creator, or one owned by another user or open
  // to others, is refused. False with error() set on failure.
  bool create(const std::string& name, std::size_t size);
  enum class Access { ReadWrite, ReadOnly };
  // Maps the whole of an existing object of this user; closing it leaves the object.
  bool open(const std::string& name, Access access = Access::ReadWrite);
  // Unmaps; the creator also removes the name.
  void close();

  bool isOpen() const { return m_bytes != nullptr; }
  std::uint8_t* data() const { return m_bytes; }
  std::size_t size() const { return m_size; }
  const std::string& name() const { return m_name; }
  const std::string& error() const { return m_error; }

  // True when the object exists and its creator still holds it.
  static bool isHeld(const std::string& name);
  // Removes the object when it exists, belongs to this user and its creator is gone.
  static bool removeIfAbandoned(const std::string& name);
  // The names (without the leading "/") of the objects that start with `prefix`.
  static std::vector<std::string> namesStartingWith(const std::string& prefix);

 private:
  bool mapWhole(int fd, std::size_t size, Access access);
  bool fail(const std::string& what);

  int m_fd = -1;
  std::uint8_t* m_bytes = nullptr;
  std::size_t m_size = 0;
  bool m_owner = false;
  std::string m_name;
  std::string m_error;
};

}  // namespace platform
