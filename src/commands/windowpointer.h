#pragma once

namespace ostravel {

// The window's pointer, which doubles as the busy flag: while a long command shows the
// hourglass, the list's removal and clearing and the hover feedback do nothing.
enum class Pointer { Default, Arrow, Hourglass, Custom };

class WindowPointer
{
public:
    virtual ~WindowPointer() = default;
    virtual Pointer pointer() const = 0;
    virtual void setPointer(Pointer pointer) = 0;
    bool isBusy() const { return pointer() == Pointer::Hourglass; }
};

} // namespace ostravel
