#pragma once
#include <cstdint>

namespace kt::misc {

// An intrusive reference count for objects shared through boost::intrusive_ptr. A new
// object starts at 0 and is deleted when the last holder lets go. The count is 32 bits:
// widgets are held by far more temporaries than an 8-bit count could survive.
class CRefCountedObj {
public:
    CRefCountedObj() = default;
    // A copy is a new object: it starts with no holders of its own.
    CRefCountedObj(const CRefCountedObj&) : m_RefCount(0) {}
    CRefCountedObj& operator=(const CRefCountedObj&) { return *this; }
    virtual ~CRefCountedObj() = default;

    void AddRef() { ++m_RefCount; }
    // Deletes the object when the count reaches 0.
    void Release()
    {
        if (--m_RefCount == 0)
            delete this;
    }
    uint32_t GetRefCount() const { return m_RefCount; }

private:
    uint32_t m_RefCount = 0;
};

inline void intrusive_ptr_add_ref(CRefCountedObj* object)
{
    object->AddRef();
}

inline void intrusive_ptr_release(CRefCountedObj* object)
{
    object->Release();
}

} // namespace kt::misc
