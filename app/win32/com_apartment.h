#pragma once

#include <objbase.h>

// COM on this thread, for as long as the object lives.
class com_apartment
{
  public:
    com_apartment() : initialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~com_apartment()
    {
        if (initialised)
            CoUninitialize();
    }
    com_apartment(const com_apartment &) = delete;
    com_apartment &operator=(const com_apartment &) = delete;

  private:
    bool initialised;
};
