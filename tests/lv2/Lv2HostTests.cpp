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
#include <lv2/atom/util.h>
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
// The length of each run call, and the maximum and nominal length told to the plug-in in the
// options.
constexpr int block = 256;

// The URID map a host hands to its plug-ins.
struct UridMap
{
    // Ids count up from 1, as LV2 keeps 0 for no URID. Nothing is removed, so size() + 1 is new
    // each time and a URI keeps its number for the life of the map.
    std::map<std::string, LV2_URID> ids;
    // The handle points back at this object, so it must not be copied or moved once a plug-in
    // holds the map.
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
    // The process id keeps test processes that run side by side out of each other's folder; a
    // folder left from an earlier process with the same id is removed first.
    const auto root = fs::temp_directory_path() / ("zuv-lv2-" + std::to_string (::getpid()));
    fs::remove_all (root);
    fs::create_directories (root);
    fs::copy (ZUV_LV2_BUNDLE, root / "ZUV.lv2", fs::copy_options::recursive);
    // Replaces any LV2_PATH the user has, so lilv looks at this copy and not at another installed
    // build of the plug-in. It must be set before lilv loads its world.
    setenv ("LV2_PATH", root.c_str(), 1);
    return root;
}

// Amplitude of one frequency: the signal is correlated with a cosine and a sine, and the length of
// the pair, scaled by 2 over the count, is the peak level. A sine of 0.25 reads 0.25, whatever its
// phase. That holds over whole periods; one second at 48000 Hz has 1000 of the 1 kHz tone and 150
// of the 150 Hz tone, so neither leaks into the other's reading. from must be below x.size().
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
    // Initialised while the fixture is constructed, so LV2_PATH is set before SetUp loads the
    // world.
    fs::path root = installBundle();
    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    // Instances are given a pointer to this map, so it has to outlive them. Sessions live inside
    // the test bodies and are gone before TearDown and the fixture's own end.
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

    // How the host wires the sidechain ports.
    enum class Sidechain
    {
        own,          // a buffer per port, fed the key
        neverTouched, // connect_port never called for them
        null,         // connected to nothing
        sharedSilence // both on one silent buffer, as a host gives pins it routed nothing to
    };

    // One instance, its ports connected as a host does, run block by block.
    struct Session
    {
        Lv2Host& host;
        LilvInstance* instance = nullptr;
        uint32_t ports = 0;
        // audio, controls and atoms each have an entry for every port index, whatever the port's
        // kind, so an index from lilv needs no translation. The plug-in is handed the addresses of
        // their contents, so they are sized in the constructor and must not be resized while it
        // runs.
        std::vector<std::vector<float>> audio;
        std::vector<float> controls, shared = std::vector<float> ((size_t) block, 0.0f);
        std::vector<std::vector<uint8_t>> atoms;
        // Port indices, -1 until found. out is the first audio output; any further one is
        // connected but not returned.
        int trackIn[2] = { -1, -1 }, sideIn[2] = { -1, -1 }, out = -1, atomIn = -1, atomOut = -1;
        int maxBlock = block, minBlock = 1, nominal = block;
        float sampleRate = (float) rate;
        std::vector<LV2_Options_Option> options;
        LV2_Feature mapFeature, optionsFeature, boundedFeature;
        // Samples played so far. It carries the sine phases across blocks; starting each block at
        // zero would put jumps in the test signal.
        int64_t position = 0;

        Session (Lv2Host& h, Sidechain wiring) : host (h)
        {
            auto& urids = host.urids;
            options = {
                { LV2_OPTIONS_INSTANCE, 0, urids (LV2_BUF_SIZE__maxBlockLength), sizeof (int), urids (LV2_ATOM__Int), &maxBlock },
                { LV2_OPTIONS_INSTANCE, 0, urids (LV2_BUF_SIZE__minBlockLength), sizeof (int), urids (LV2_ATOM__Int), &minBlock },
                { LV2_OPTIONS_INSTANCE, 0, urids (LV2_BUF_SIZE__nominalBlockLength), sizeof (int), urids (LV2_ATOM__Int),
                  &nominal },
                { LV2_OPTIONS_INSTANCE, 0, urids (LV2_PARAMETERS__sampleRate), sizeof (float), urids (LV2_ATOM__Float),
                  &sampleRate },
                { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
            };
            mapFeature = { LV2_URID__map, &urids.map };
            optionsFeature = { LV2_OPTIONS__options, options.data() };
            boundedFeature = { LV2_BUF_SIZE__boundedBlockLength, nullptr };
            const LV2_Feature* features[] = { &mapFeature, &optionsFeature, &boundedFeature, nullptr };

            instance = lilv_plugin_instantiate (host.plugin, rate, features);
            EXPECT_NE (instance, nullptr);
            // gtest's ASSERT macros cannot be used in a constructor, so a failed instantiation is
            // recorded by EXPECT and leaves instance null, which the callers and the destructor
            // check.
            if (instance == nullptr)
                return;

            ports = lilv_plugin_get_num_ports (host.plugin);
            audio.assign (ports, std::vector<float> ((size_t) block));
            controls.assign (ports, 0.0f);
            atoms.resize (ports);
            std::vector<float> minimum (ports), maximum (ports), defaults (ports);
            lilv_plugin_get_port_ranges_float (host.plugin, minimum.data(), maximum.data(), defaults.data());
            LilvNode* audioClass = lilv_new_uri (host.world, LV2_CORE__AudioPort);
            LilvNode* controlClass = lilv_new_uri (host.world, LV2_CORE__ControlPort);
            LilvNode* atomClass = lilv_new_uri (host.world, LV2_ATOM__AtomPort);
            LilvNode* inputClass = lilv_new_uri (host.world, LV2_CORE__InputPort);
            for (uint32_t i = 0; i < ports; ++i)
            {
                const LilvPort* port = lilv_plugin_get_port_by_index (host.plugin, i);
                const bool input = lilv_port_is_a (host.plugin, port, inputClass);
                if (lilv_port_is_a (host.plugin, port, audioClass))
                {
                    const bool side = host.hasProperty (port, ZUV_LV2_IS_SIDE_CHAIN);
                    // A slot still at -1 is free: the first track input goes to slot 0 and the
                    // next to slot 1, and the sidechain pair fills the same way.
                    if (input)
                        (side ? sideIn : trackIn)[(side ? sideIn : trackIn)[0] < 0 ? 0 : 1] = (int) i;
                    else if (out < 0)
                        out = (int) i;
                    // Ports without the sidechain mark are connected in each wiring. neverTouched
                    // matches no branch, so connect_port is not called for the sidechain at all.
                    if (! side || wiring == Sidechain::own)
                        lilv_instance_connect_port (instance, i, audio[i].data());
                    else if (wiring == Sidechain::null)
                        lilv_instance_connect_port (instance, i, nullptr);
                    else if (wiring == Sidechain::sharedSilence)
                        lilv_instance_connect_port (instance, i, shared.data());
                }
                else if (lilv_port_is_a (host.plugin, port, controlClass))
                {
                    // lilv gives NaN for a port without a stated default.
                    controls[i] = std::isnan (defaults[i]) ? 0.0f : defaults[i];
                    lilv_instance_connect_port (instance, i, &controls[i]);
                }
                else if (lilv_port_is_a (host.plugin, port, atomClass))
                {
                    atoms[i].assign (16384, 0);
                    lilv_instance_connect_port (instance, i, atoms[i].data());
                    (input ? atomIn : atomOut) = (int) i;
                }
            }
            lilv_node_free (audioClass);
            lilv_node_free (controlClass);
            lilv_node_free (atomClass);
            lilv_node_free (inputClass);
            EXPECT_TRUE (trackIn[1] >= 0 && sideIn[1] >= 0 && out >= 0 && atomIn >= 0 && atomOut >= 0);
            // Activation comes after the ports are connected and before the first run, and the
            // destructor undoes it before it frees the instance.
            lilv_instance_activate (instance);
        }
        ~Session()
        {
            if (instance == nullptr)
                return;
            lilv_instance_deactivate (instance);
            lilv_instance_free (instance);
        }

        // One block of the track (150 Hz and 1 kHz) and the key at sidechainHz
        // (0: silence), with these parameter changes sent first; returns the
        // track's output. What the plug-in told the host goes to announced.
        std::vector<float> step (double sidechainHz, const std::vector<std::pair<const char*, float>>& changes = {})
        {
            auto& urids = host.urids;
            for (int n = 0; n < block; ++n)
            {
                const double t = (double) (position + n) / rate;
                const float track =
                    (float) (0.25 * std::sin (2.0 * M_PI * 150.0 * t) + 0.25 * std::sin (2.0 * M_PI * 1000.0 * t));
                const float side = sidechainHz > 0.0 ? (float) (0.5 * std::sin (2.0 * M_PI * sidechainHz * t)) : 0.0f;
                for (int c = 0; c < 2; ++c)
                {
                    audio[(size_t) trackIn[c]][(size_t) n] = track;
                    audio[(size_t) sideIn[c]][(size_t) n] = side;
                }
            }
            position += block;
            // Outputs get their full capacity as an empty chunk.
            auto* chunk = reinterpret_cast<LV2_Atom*> (atoms[(size_t) atomOut].data());
            // The plug-in reads the free space from this header and then overwrites it with its
            // own sequence, so it has to be set again for each block. The size leaves out the
            // 8-byte header itself: 16384 - 8 = 16376.
            chunk->type = urids (LV2_ATOM__Chunk);
            chunk->size = (uint32_t) atoms[(size_t) atomOut].size() - sizeof (LV2_Atom);
            LV2_Atom_Forge forge;
            lv2_atom_forge_init (&forge, &urids.map);
            auto& in = atoms[(size_t) atomIn];
            // Writing starts at the front again, so the last block's changes are gone; with no
            // changes the plug-in gets a valid, empty sequence.
            lv2_atom_forge_set_buffer (&forge, in.data(), in.size());
            LV2_Atom_Forge_Frame sequence;
            lv2_atom_forge_sequence_head (&forge, &sequence, 0);
            for (const auto& [parameter, value] : changes)
            {
                LV2_Atom_Forge_Frame object;
                lv2_atom_forge_frame_time (&forge, 0);
                lv2_atom_forge_object (&forge, &object, 0, urids (LV2_PATCH__Set));
                lv2_atom_forge_key (&forge, urids (LV2_PATCH__property));
                lv2_atom_forge_urid (&forge, urids ((std::string (pluginUri) + ":" + parameter).c_str()));
                lv2_atom_forge_key (&forge, urids (LV2_PATCH__value));
                lv2_atom_forge_float (&forge, value);
                // Frames close in the reverse of the order they were opened; the sequence is
                // complete only after its own pop, which must come before the run.
                lv2_atom_forge_pop (&forge, &object);
            }
            lv2_atom_forge_pop (&forge, &sequence);

            lilv_instance_run (instance, block);
            readAnnouncements();
            return audio[(size_t) out];
        }

        // The patch:Set messages of the last block, by parameter id.
        void readAnnouncements()
        {
            auto& urids = host.urids;
            const auto* seq = reinterpret_cast<const LV2_Atom_Sequence*> (atoms[(size_t) atomOut].data());
            if (seq->atom.type != urids (LV2_ATOM__Sequence))
                return;
            const std::string prefix = std::string (pluginUri) + ":";
            LV2_ATOM_SEQUENCE_FOREACH (seq, event)
            {
                const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);
                if (event->body.type != urids (LV2_ATOM__Object) || object->body.otype != urids (LV2_PATCH__Set))
                    continue;
                // lv2_atom_object_get leaves the pointer of a missing key as it was, so these must
                // start as null for the check below to work.
                const LV2_Atom* property = nullptr;
                const LV2_Atom* value = nullptr;
                lv2_atom_object_get (object, urids (LV2_PATCH__property), &property, urids (LV2_PATCH__value), &value, 0);
                if (property == nullptr || value == nullptr || property->type != urids (LV2_ATOM__URID)
                    || value->type != urids (LV2_ATOM__Float))
                    continue;
                const auto uri = host.uriOf (reinterpret_cast<const LV2_Atom_URID*> (property)->body);
                // Strips the stem: a URI ending in :lowCut is stored as lowCut. A later message
                // for the same parameter replaces the earlier value.
                if (uri.rfind (prefix, 0) == 0)
                    announced[uri.substr (prefix.size())] = reinterpret_cast<const LV2_Atom_Float*> (value)->body;
            }
        }

        // The state as a host saves it with its session, and restored into this instance.
        LilvState* save()
        {
            // No folders and no port-value callback are passed, so the state holds what the
            // plug-in itself saves and no control port values. The caller owns it and frees it
            // with lilv_state_free.
            return lilv_state_new_from_instance (host.plugin, instance, &host.urids.map, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr, nullptr, 0, nullptr);
        }
        void restore (const LilvState* state) { lilv_state_restore (state, instance, nullptr, nullptr, 0, nullptr); }

        // Last value heard per parameter. It gathers over blocks until a test clears it.
        std::map<std::string, float> announced;
    };

    std::string uriOf (LV2_URID id)
    {
        // A plain search through the map; an id it never gave out yields an empty string, which
        // fails the prefix test in readAnnouncements.
        for (const auto& [uri, known] : urids.ids)
            if (known == id)
                return uri;
        return {};
    }

    // Two seconds of the track with the sidechain playing sidechainHz (0:
    // silence), the shape engine at Amount 100 %; returns the track's output.
    std::vector<float> run (double sidechainHz, Sidechain wiring = Sidechain::own)
    {
        Session session (*this, wiring);
        if (session.instance == nullptr)
            return {};
        std::vector<float> result;
        // 96000 samples in blocks of 256 are exactly 375 steps. The parameters are sent with the
        // first one and are not repeated.
        for (int pos = 0; pos < (int) (2.0 * rate); pos += block)
        {
            const auto out =
                session.step (sidechainHz,
                              pos == 0 ? std::vector<std::pair<const char*, float>> { { "amount", 100.0f }, { "engine", 0.0f } }
                                       : std::vector<std::pair<const char*, float>> {});
            result.insert (result.end(), out.begin(), out.end());
        }
        return result;
    }
};
} // namespace

// The ports are found by their property, not by index, and their names are compared in port order,
// so left must come before right.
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
    // Same track, same settings, silent key: dividing by this run leaves the sidechain's effect
    // alone, without whatever else the plug-in does to the level.
    const auto alone = run (0.0);
    const auto keyed = run (1000.0);
    ASSERT_EQ (alone.size(), keyed.size());
    // The second half, 48000 samples, so the onset of the cut is left out of the measurement.
    const size_t lastSecond = alone.size() / 2;
    const double cutAt1k = 20.0 * std::log10 (levelAt (keyed, 1000.0, lastSecond) / levelAt (alone, 1000.0, lastSecond));
    const double cutAt150 = 20.0 * std::log10 (levelAt (keyed, 150.0, lastSecond) / levelAt (alone, 150.0, lastSecond));
    EXPECT_LT (cutAt1k, -6.0) << "the sidechain's 1 kHz is taken out of the track";
    EXPECT_GT (cutAt150, -1.5) << "150 Hz, which the sidechain does not play, stays";
    // step plays the 1 kHz tone at 0.25, so this pins the reference run itself: the ratios above
    // would mean little if it were already cut.
    EXPECT_NEAR (levelAt (alone, 1000.0, lastSecond), 0.25, 0.03) << "no sidechain, no cut";
}

// A host that leaves the optional sidechain ports unconnected (never
// connected, connected to nothing, or all on one shared silent buffer, as
// Ardour does without a sidechain routed): ZUV listens to the track itself,
// as the VST3 does without a sidechain bus; a sidechain on ports of its own
// that is merely silent stays a silent key and cuts nothing.
TEST_F (Lv2Host, UnconnectedSidechainPortsMeanTheTrackKeysItself)
{
    const auto silentKey = run (0.0, Sidechain::own);
    const size_t lastSecond = silentKey.size() / 2;
    EXPECT_NEAR (levelAt (silentKey, 1000.0, lastSecond), 0.25, 0.03) << "a routed, silent key cuts nothing";
    for (const auto wiring : { Sidechain::neverTouched, Sidechain::null, Sidechain::sharedSilence })
    {
        const auto selfKeyed = run (0.0, wiring);
        ASSERT_EQ (selfKeyed.size(), silentKey.size());
        // Measured against the tone's known 0.25 at the input: -3 dB means the output has to fall
        // below about 0.177. sidechainHz has no effect in these wirings.
        const double cut = 20.0 * std::log10 (levelAt (selfKeyed, 1000.0, lastSecond) / 0.25);
        EXPECT_LT (cut, -3.0) << "wiring " << (int) wiring << ": the track keys itself";
        for (const float s : selfKeyed)
            ASSERT_TRUE (std::isfinite (s));
    }
}

// The host sees every parameter's real value: right after the plug-in is
// added, and after a saved session is restored.
TEST_F (Lv2Host, TheHostIsToldEveryParametersValueAfterAddingAndAfterARestore)
{
    const uint32_t parameters = [this] {
        lilv_plugin_get_num_ports (plugin); // reads the plug-in's own data
        LilvNode* writable = lilv_new_uri (world, LV2_PATCH__writable);
        // The count comes from the plug-in's own description, one patch:writable statement per
        // parameter, so a new parameter needs no change here. The null object matches any value.
        LilvNodes* all = lilv_world_find_nodes (world, lilv_plugin_get_uri (plugin), writable, nullptr);
        const auto n = lilv_nodes_size (all);
        lilv_nodes_free (all);
        lilv_node_free (writable);
        return n;
    }();
    // Without this floor an empty description would give 0, and the counts below could agree on
    // nothing.
    ASSERT_GE (parameters, 15u);

    // Outlives the first session, which ends with the inner scope, so the state goes from one
    // instance to another.
    LilvState* saved = nullptr;
    {
        Session added (*this, Sidechain::own);
        ASSERT_NE (added.instance, nullptr);
        added.step (0.0);
        EXPECT_EQ (added.announced.size(), parameters) << "every parameter, in the first block";
        EXPECT_FLOAT_EQ (added.announced["lowCut"], 20.0f);
        EXPECT_FLOAT_EQ (added.announced["highCut"], 20000.0f);
        EXPECT_FLOAT_EQ (added.announced["amount"], 15.0f);
        added.announced.clear();
        added.step (0.0, { { "amount", 70.0f }, { "lowCut", 150.0f } });
        added.step (0.0);
        saved = added.save();
        ASSERT_NE (saved, nullptr);
    }

    Session reopened (*this, Sidechain::own);
    ASSERT_NE (reopened.instance, nullptr);
    reopened.step (0.0);
    // The first block already announces everything, as checked above; without clearing, those
    // entries would hide a missing announcement after the restore.
    reopened.announced.clear();
    reopened.restore (saved);
    reopened.step (0.0);
    EXPECT_EQ (reopened.announced.size(), parameters) << "every parameter again after the restore";
    EXPECT_NEAR (reopened.announced["amount"], 70.0f, 0.01f);
    EXPECT_NEAR (reopened.announced["lowCut"], 150.0f, 0.5f);
    EXPECT_FLOAT_EQ (reopened.announced["highCut"], 20000.0f);
    lilv_state_free (saved);
}
