// The LV2 bundle as an LV2 host sees it: lilv discovers the installed bundle,
// reads its ports, instantiates the plug-in with the features it asks for,
// connects every port and runs it with a track and a sidechain.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/patch/patch.h>
#include <lv2/urid/urid.h>

// Not in this LV2 version's headers.
#define ZUV_LV2_IS_SIDE_CHAIN "http://lv2plug.in/ns/lv2core#isSideChain"

namespace fs = std::filesystem;

namespace
{
constexpr const char* pluginUri = "https://zorvane.com/plugins/zuv";
constexpr double rate = 48000.0;
constexpr int block = 256;

// The URID map a host hands to its plug-ins.
struct UridMap
{
    std::map<std::string, LV2_URID> ids;
    LV2_URID_Map map { this, [] (LV2_URID_Map_Handle h, const char* uri) -> LV2_URID {
                          auto& ids = static_cast<UridMap*> (h)->ids;
                          const auto found = ids.find (uri);
                          if (found != ids.end())
                              return found->second;
                          const auto id = (LV2_URID) ids.size() + 1;
                          ids.emplace (uri, id);
                          return id;
                      } };
    LV2_URID operator() (const char* uri) { return map.map (map.handle, uri); }
};

// The bundle copied into a fresh folder that LV2_PATH names, as if installed.
fs::path installBundle()
{
    const auto root = fs::temp_directory_path() / ("zuv-lv2-" + std::to_string (::getpid()));
    fs::remove_all (root);
    fs::create_directories (root);
    fs::copy (ZUV_LV2_BUNDLE, root / "ZUV.lv2", fs::copy_options::recursive);
    setenv ("LV2_PATH", root.c_str(), 1);
    return root;
}

double levelAt (const std::vector<float>& x, double hz, size_t from)
{
    double re = 0.0, im = 0.0;
    for (size_t n = from; n < x.size(); ++n)
    {
        const double phase = 2.0 * M_PI * hz * (double) n / rate;
        re += x[n] * std::cos (phase);
        im += x[n] * std::sin (phase);
    }
    return 2.0 * std::hypot (re, im) / (double) (x.size() - from);
}

struct Lv2Host : ::testing::Test
{
    fs::path root = installBundle();
    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    UridMap urids;

    void SetUp() override
    {
        world = lilv_world_new();
        lilv_world_load_all (world);
        LilvNode* uri = lilv_new_uri (world, pluginUri);
        plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
        lilv_node_free (uri);
        ASSERT_NE (plugin, nullptr) << "the installed bundle is found under LV2_PATH";
    }
    void TearDown() override
    {
        lilv_world_free (world);
        fs::remove_all (root);
    }

    bool hasProperty (const LilvPort* port, const char* propertyUri)
    {
        LilvNode* property = lilv_new_uri (world, propertyUri);
        const bool has = lilv_port_has_property (plugin, port, property);
        lilv_node_free (property);
        return has;
    }

    // Runs two seconds of a track (150 Hz and 1 kHz) with the sidechain playing
    // sidechainHz (0: silence), the shape engine at Amount 100 %; returns the
    // track's output.
    std::vector<float> run (double sidechainHz)
    {
        int maxBlock = block, minBlock = 1, nominal = block;
        float sampleRate = (float) rate;
        const LV2_Options_Option options[] = {
            { LV2_OPTIONS_INSTANCE, 0, urids (LV2_BUF_SIZE__maxBlockLength), sizeof (int), urids (LV2_ATOM__Int), &maxBlock },
            { LV2_OPTIONS_INSTANCE, 0, urids (LV2_BUF_SIZE__minBlockLength), sizeof (int), urids (LV2_ATOM__Int), &minBlock },
            { LV2_OPTIONS_INSTANCE, 0, urids (LV2_BUF_SIZE__nominalBlockLength), sizeof (int), urids (LV2_ATOM__Int), &nominal },
            { LV2_OPTIONS_INSTANCE, 0, urids (LV2_PARAMETERS__sampleRate), sizeof (float), urids (LV2_ATOM__Float), &sampleRate },
            { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
        };
        LV2_Feature mapFeature { LV2_URID__map, &urids.map };
        LV2_Feature optionsFeature { LV2_OPTIONS__options, (void*) options };
        LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
        const LV2_Feature* features[] = { &mapFeature, &optionsFeature, &boundedFeature, nullptr };

        LilvInstance* instance = lilv_plugin_instantiate (plugin, rate, features);
        EXPECT_NE (instance, nullptr);
        if (instance == nullptr)
            return {};

        const uint32_t ports = lilv_plugin_get_num_ports (plugin);
        std::vector<std::vector<float>> audio (ports, std::vector<float> ((size_t) block));
        std::vector<float> controls (ports, 0.0f);
        std::vector<std::vector<uint8_t>> atoms (ports);
        std::vector<float> minimum (ports), maximum (ports), defaults (ports);
        lilv_plugin_get_port_ranges_float (plugin, minimum.data(), maximum.data(), defaults.data());
        LilvNode* audioClass = lilv_new_uri (world, LV2_CORE__AudioPort);
        LilvNode* controlClass = lilv_new_uri (world, LV2_CORE__ControlPort);
        LilvNode* atomClass = lilv_new_uri (world, LV2_ATOM__AtomPort);
        LilvNode* inputClass = lilv_new_uri (world, LV2_CORE__InputPort);
        int trackIn[2] = { -1, -1 }, sideIn[2] = { -1, -1 }, out = -1, atomIn = -1;
        for (uint32_t i = 0; i < ports; ++i)
        {
            const LilvPort* port = lilv_plugin_get_port_by_index (plugin, i);
            const bool input = lilv_port_is_a (plugin, port, inputClass);
            if (lilv_port_is_a (plugin, port, audioClass))
            {
                lilv_instance_connect_port (instance, i, audio[i].data());
                const bool side = hasProperty (port, ZUV_LV2_IS_SIDE_CHAIN);
                if (input)
                    (side ? sideIn : trackIn)[(side ? sideIn : trackIn)[0] < 0 ? 0 : 1] = (int) i;
                else if (out < 0)
                    out = (int) i;
            }
            else if (lilv_port_is_a (plugin, port, controlClass))
            {
                controls[i] = std::isnan (defaults[i]) ? 0.0f : defaults[i];
                lilv_instance_connect_port (instance, i, &controls[i]);
            }
            else if (lilv_port_is_a (plugin, port, atomClass))
            {
                atoms[i].assign (16384, 0);
                lilv_instance_connect_port (instance, i, atoms[i].data());
                if (input)
                    atomIn = (int) i;
            }
        }
        lilv_node_free (audioClass);
        lilv_node_free (controlClass);
        lilv_node_free (atomClass);
        lilv_node_free (inputClass);
        EXPECT_TRUE (trackIn[1] >= 0 && sideIn[1] >= 0 && out >= 0 && atomIn >= 0);

        lilv_instance_activate (instance);
        LV2_Atom_Forge forge;
        lv2_atom_forge_init (&forge, &urids.map);
        std::vector<float> result;
        const int total = (int) (2.0 * rate);
        for (int pos = 0; pos < total; pos += block)
        {
            for (int n = 0; n < block; ++n)
            {
                const double t = (pos + n) / rate;
                const float track =
                    (float) (0.25 * std::sin (2.0 * M_PI * 150.0 * t) + 0.25 * std::sin (2.0 * M_PI * 1000.0 * t));
                const float side = sidechainHz > 0.0 ? (float) (0.5 * std::sin (2.0 * M_PI * sidechainHz * t)) : 0.0f;
                for (int c = 0; c < 2; ++c)
                {
                    audio[(size_t) trackIn[c]][(size_t) n] = track;
                    audio[(size_t) sideIn[c]][(size_t) n] = side;
                }
            }
            // The control input: Amount = 100 in the first block, nothing after;
            // outputs get their full capacity as an empty chunk.
            for (uint32_t i = 0; i < ports; ++i)
                if (! atoms[i].empty() && (int) i != atomIn)
                {
                    auto* chunk = reinterpret_cast<LV2_Atom*> (atoms[i].data());
                    chunk->type = urids (LV2_ATOM__Chunk);
                    chunk->size = (uint32_t) atoms[i].size() - sizeof (LV2_Atom);
                }
            auto& in = atoms[(size_t) atomIn];
            lv2_atom_forge_set_buffer (&forge, in.data(), in.size());
            LV2_Atom_Forge_Frame sequence;
            lv2_atom_forge_sequence_head (&forge, &sequence, 0);
            if (pos == 0)
                for (const auto& [parameter, value] : { std::pair { "amount", 100.0f }, std::pair { "engine", 0.0f } })
                {
                    LV2_Atom_Forge_Frame object;
                    lv2_atom_forge_frame_time (&forge, 0);
                    lv2_atom_forge_object (&forge, &object, 0, urids (LV2_PATCH__Set));
                    lv2_atom_forge_key (&forge, urids (LV2_PATCH__property));
                    lv2_atom_forge_urid (&forge, urids ((std::string (pluginUri) + ":" + parameter).c_str()));
                    lv2_atom_forge_key (&forge, urids (LV2_PATCH__value));
                    lv2_atom_forge_float (&forge, value);
                    lv2_atom_forge_pop (&forge, &object);
                }
            lv2_atom_forge_pop (&forge, &sequence);

            lilv_instance_run (instance, block);
            result.insert (result.end(), audio[(size_t) out].begin(), audio[(size_t) out].end());
        }
        lilv_instance_deactivate (instance);
        lilv_instance_free (instance);
        return result;
    }
};
} // namespace

TEST_F (Lv2Host, SidechainPortsAreMarkedAndNamedAndTheMaintainerHasTheSupportAddress)
{
    std::vector<std::string> sidechainNames;
    for (uint32_t i = 0; i < lilv_plugin_get_num_ports (plugin); ++i)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index (plugin, i);
        if (hasProperty (port, ZUV_LV2_IS_SIDE_CHAIN))
        {
            LilvNode* name = lilv_port_get_name (plugin, port);
            sidechainNames.push_back (lilv_node_as_string (name));
            lilv_node_free (name);
        }
    }
    EXPECT_EQ (sidechainNames, (std::vector<std::string> { "Sidechain L", "Sidechain R" }));

    // The support address, as a mail address (not a file in the bundle).
    LilvNode* mailbox = lilv_plugin_get_author_email (plugin);
    ASSERT_NE (mailbox, nullptr);
    EXPECT_STREQ (lilv_node_as_string (mailbox), "mailto:support@zorvane.com");
    lilv_node_free (mailbox);
    LilvNode* author = lilv_plugin_get_author_name (plugin);
    ASSERT_NE (author, nullptr);
    EXPECT_STREQ (lilv_node_as_string (author), "zorvane");
    lilv_node_free (author);
}

TEST_F (Lv2Host, TheCutLandsWhereTheSidechainPlays)
{
    const auto alone = run (0.0);
    const auto keyed = run (1000.0);
    ASSERT_EQ (alone.size(), keyed.size());
    const size_t lastSecond = alone.size() / 2;
    const double cutAt1k = 20.0 * std::log10 (levelAt (keyed, 1000.0, lastSecond) / levelAt (alone, 1000.0, lastSecond));
    const double cutAt150 = 20.0 * std::log10 (levelAt (keyed, 150.0, lastSecond) / levelAt (alone, 150.0, lastSecond));
    EXPECT_LT (cutAt1k, -6.0) << "the sidechain's 1 kHz is taken out of the track";
    EXPECT_GT (cutAt150, -1.5) << "150 Hz, which the sidechain does not play, stays";
    EXPECT_NEAR (levelAt (alone, 1000.0, lastSecond), 0.25, 0.03) << "no sidechain, no cut";
}
