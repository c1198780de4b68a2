// What a VST3 host reads from the module's factory before it loads anything:
// the maker, its site and the support address, as the product states them.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>

#include "pluginterfaces/base/ipluginbase.h"

TEST (Vst3Factory, NamesTheMakerItsSiteAndTheSupportAddress)
{
    const auto module = std::string (ZUV_VST3_BUNDLE) + "/Contents/x86_64-linux/ZUV.so";
    void* handle = ::dlopen (module.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (handle, nullptr) << ::dlerror();
    using Entry = bool (*) (void*);
    using Exit = bool (*)();
    using GetFactory = Steinberg::IPluginFactory* (*) ();
    auto entry = reinterpret_cast<Entry> (::dlsym (handle, "ModuleEntry"));
    auto exit = reinterpret_cast<Exit> (::dlsym (handle, "ModuleExit"));
    auto getFactory = reinterpret_cast<GetFactory> (::dlsym (handle, "GetPluginFactory"));
    ASSERT_TRUE (entry != nullptr && exit != nullptr && getFactory != nullptr);
    ASSERT_TRUE (entry (handle));

    auto* factory = getFactory();
    ASSERT_NE (factory, nullptr);
    Steinberg::PFactoryInfo info;
    EXPECT_EQ (factory->getFactoryInfo (&info), Steinberg::kResultOk);
    EXPECT_STREQ (info.vendor, "zorvane");
    EXPECT_STREQ (info.url, "https://zorvane.com");
    EXPECT_STREQ (info.email, "support@zorvane.com");
    factory->release();
    exit();
    ::dlclose (handle);
}
