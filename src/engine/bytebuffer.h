#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace ostravel {

// A growable byte buffer whose append is a capacity check and a memcpy: the wrap loops
// append short runs millions of times, so this must stay inlinable and never zero-fill.
class ByteBuffer
{
public:
    ByteBuffer() = default;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;
    // Moves hand the storage over whole, so a pipeline can pass buffers between its blocks
    // instead of growing a new one for each.
    ByteBuffer(ByteBuffer&& other) noexcept { *this = std::move(other); }
    ByteBuffer& operator=(ByteBuffer&& other) noexcept
    {
        m_data = std::move(other.m_data);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
        return *this;
    }

    const char* data() const { return m_data.get(); }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void clear() { m_size = 0; }

    void append(const char* bytes, size_t count)
    {
        if (m_capacity - m_size < count)
            grow(count);
        if (count != 0)
            std::memcpy(m_data.get() + m_size, bytes, count);
        m_size += count;
    }

    // Room for up to count more bytes, written through the pointer returned; commitUpTo()
    // then says where the written bytes end.
    char* reserveTail(size_t count)
    {
        if (m_capacity - m_size < count)
            grow(count);
        return m_data.get() + m_size;
    }
    void commitUpTo(const char* end) { m_size = size_t(end - m_data.get()); }

    // Drops the first count bytes, keeping the rest at the front.
    void eraseFront(size_t count)
    {
        if (count >= m_size) {
            m_size = 0;
            return;
        }
        std::memmove(m_data.get(), m_data.get() + count, m_size - count);
        m_size -= count;
    }

private:
    void grow(size_t extra)
    {
        size_t wanted = m_size + extra;
        size_t capacity = m_capacity < 4096 ? 4096 : m_capacity;
        while (capacity < wanted)
            capacity *= 2;
        std::unique_ptr<char[]> bigger(new char[capacity]);
        if (m_size != 0)
            std::memcpy(bigger.get(), m_data.get(), m_size);
        m_data = std::move(bigger);
        m_capacity = capacity;
    }

    std::unique_ptr<char[]> m_data;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

} // namespace ostravel
