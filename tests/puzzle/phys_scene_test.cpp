// Physics scene files: both world readers, the group reader, the writers and
// their text form, references across groups, refusals.
#include <cmath>
#include <functional>
#include <sstream>

#include "framework/text/log.h"
#include "platform/files.h"
#include "puzzle/level/pack_limits.h"
#include "puzzle/physics/phys_engine.h"
#include "support/test_env.h"

namespace {

// Checks reading and writing of physics scenes by loading fixture files and texts built on the
// spot into engines and comparing what results. A scene goes in through LoadWorld, LoadWorldOld or
// LoadGroup, and Describe turns the engine into text, so two engines, or one engine before and
// after a call, are compared as strings. The writers are checked by reading their files back and
// by their exact bytes. The later tests go past the limits of pack_limits.h and look at what the
// engine still holds and at the log. The log has to be opened before the load and closed before
// its file is read.
const std::string kScene = FixturePath("world/scene.xml");
const std::string kHandle = FixturePath("world/handle.xml");

// Names a constraint's end as "particle@group", so that ends in different engines compare by name
// and not by address. A null end gives "-", and a particle whose group no longer exists gives "?"
// after the @, since grp is a weak reference that has to be locked first.
std::string End(const TPhysParticlePtr& p) {
    if (!p) return "-";
    auto g = p->grp.lock();
    return p->name + "@" + (g ? g->name : "?");
}

// Everything a scene file carries, as text, for comparing two engines.
std::string Describe(const TPhysEngine& e) {
    // The stream keeps its default of six significant digits, so two values that differ only
    // beyond that look equal here: 100.0001 prints as 100.
    std::ostringstream o;
    // The cast to int prints a number even if the field has a character-sized type, which a stream
    // would print as a character. STOPLIMIT is not in this text, so a test that cares about it has
    // to check it apart.
    o << "world " << e.GRAVITY << " " << int(e.ITERATIONS) << " " << e.TIMESTEP << "\n";
    for (const auto& g : e.Groups) {
        o << "group " << g->name << " " << g->docollisions << " " << g->selfcollision << " " << g->class_ << "\n";
        // Particles and constraints are printed in the order of the group's linked lists, so two
        // scenes with the same members in another order do not compare equal.
        for (auto p = g->frstp; p; p = p->nxt)
            o << "  particle " << p->name << " " << p->x << "," << p->y << " " << p->ox << "," << p->oy << " "
              << p->mass << " " << p->friction << " " << p->radius << " " << p->static_ << "\n";
        for (auto c = g->frstc; c; c = c->nxt)
            o << "  constraint " << c->name << " " << End(c->p1) << " " << End(c->p2) << " " << c->length << " "
              << c->stiffness << " " << c->ctype << "\n";
    }
    for (const auto& s : e.Statics)
        o << "static " << s->x1 << "," << s->y1 << "," << s->x2 << "," << s->y2 << " " << s->radius << " "
          << s->friction << " " << s->minx << "," << s->miny << "," << s->maxx << "," << s->maxy << " "
          << s->obstacle << " " << s->hp << " " << int(s->Parazite) << " " << s->path << "\n";
    // The engine keeps its own list of constraints across the groups. Its order is printed apart,
    // because the lists within the groups say nothing about how constraints of different groups
    // follow each other.
    for (const auto& c : e.Constraints) o << "order " << c->name << "\n";
    return o.str();
}

// The same file goes through both readers, and their texts must match. The checks on particular
// values after that need only one of the engines, as the other has been shown equal to it.
TEST(PhysScene, BothWorldReadersBuildTheSameScene) {
    TPhysEngine tree, lines;
    ASSERT_EQ(tree.LoadWorld(kScene), 1);
    ASSERT_EQ(lines.LoadWorldOld(kScene), 1);
    EXPECT_EQ(Describe(tree), Describe(lines));

    EXPECT_FLOAT_EQ(tree.GRAVITY, 90);
    EXPECT_EQ(tree.ITERATIONS, 3);
    EXPECT_FLOAT_EQ(tree.STOPLIMIT, 0.05f);  // cleared before reading
    auto beam = TPhysEngine_Group::Find("beam", &tree);
    auto weight = TPhysEngine_Group::Find("weight", &tree);
    ASSERT_TRUE(beam && weight);
    EXPECT_EQ(beam->docollisions, 1);
    EXPECT_EQ(beam->selfcollision, 1);
    EXPECT_EQ(weight->docollisions, 1) << "\"yes\" keeps the default";
    // "left" is a given name, while "particle" and "particle(2)" have the form the engine gives to
    // particles created without one: the first gets the bare word, the n-th gets (n).
    auto left = TPhysEngine_Particle::Find(beam, "left");
    auto second = TPhysEngine_Particle::Find(beam, "particle");
    auto third = TPhysEngine_Particle::Find(beam, "particle(2)");
    ASSERT_TRUE(left && second && third);
    EXPECT_EQ(left->static_, 1);
    EXPECT_FLOAT_EQ(left->mass, 2);
    EXPECT_FLOAT_EQ(second->mass, 1);
    EXPECT_FLOAT_EQ(second->radius, 8);
    EXPECT_FLOAT_EQ(second->ox, 30);

    // The list keeps the order of the file, so nxt leads from the constraint without a length to
    // the one named "tie".
    auto first = beam->frstc;
    ASSERT_TRUE(first && first->nxt);
    EXPECT_EQ(first->ctype, TPhysEngine::PUSH);
    // The ends lie 20 apart in x and 0.5 in y, which gives the square root of 400.25, about
    // 20.006. Taking the distance along x alone would give 20 and fail.
    EXPECT_FLOAT_EQ(first->length, std::hypot(20.0f, 0.5f)) << "no length: the distance when read";
    EXPECT_EQ(first->nxt->name, "tie");
    // The words for the type are matched with their case, and a word that does not match falls
    // back to PULLPUSH.
    EXPECT_EQ(first->nxt->ctype, TPhysEngine::PULLPUSH) << "\"Pull\" is not \"pull\"";
    EXPECT_FLOAT_EQ(first->nxt->length, 25);
    // "name@group" reaches an earlier group; an unknown group makes nothing.
    ASSERT_TRUE(weight->frstc);
    // This compares pointers: the end must be the very particle of the other group, not one with
    // equal values.
    EXPECT_EQ(weight->frstc->p2, third);
    EXPECT_EQ(weight->frstc->ctype, TPhysEngine::PULL);
    // The constraint that names an unknown group must leave no entry behind, so the list ends
    // after the one that was made.
    EXPECT_FALSE(weight->frstc->nxt);

    auto floor = tree.Statics.First();
    // The saved form has no attribute for these bounds, so a reader cannot copy them from the
    // file; they are worked out from the static when it is made.
    EXPECT_FLOAT_EQ(floor->minx, -6);
    EXPECT_FLOAT_EQ(floor->maxy, 106);
    EXPECT_EQ(floor->Parazite, 1);
    auto wall = tree.Statics.Last();
    EXPECT_FLOAT_EQ(wall->friction, 1);
    EXPECT_FLOAT_EQ(wall->radius, 1);
}

TEST(PhysScene, SavedWorldsReadBackTheSameExceptClassedBodies) {
    TPhysEngine e;
    ASSERT_EQ(e.LoadWorld(kScene), 1);
    // Taken before the box is added. The files read back must match this text, which holds only if
    // the writer leaves the box out.
    const std::string before = Describe(e);
    auto box = TPhysEngine_Group::Create(&e);
    // A class other than zero is what keeps a body out of a saved world.
    box->class_ = 3;
    TPhysEngine_Particle::Create(box, 1, 2, &e);
    TTempDir dir;
    // The second argument says whether an existing file may be replaced; 0 means it may not.
    ASSERT_EQ(e.SaveWorld(dir.File("copy"), 0), 1);
    EXPECT_EQ(FileType(dir.File("copy.xml")), FILETYPE_FILE) << "a path without a dot gets .xml";
    TPhysEngine back;
    ASSERT_EQ(back.LoadWorld(dir.File("copy.xml")), 1);
    EXPECT_EQ(Describe(back), before);
    // The old reader has to understand what the writer puts out as well, so the copy is read by
    // both.
    TPhysEngine backOld;
    ASSERT_EQ(backOld.LoadWorldOld(dir.File("copy.xml")), 1);
    EXPECT_EQ(Describe(backOld), before);

    // No overwriting unless asked.
    const std::string saved = ReadFileText(dir.File("copy.xml"));
    // Changes the engine so that a new save would differ from the file. Without this, a save that
    // wrongly overwrote the file would leave the same bytes and go unnoticed.
    e.GRAVITY = 5;
    EXPECT_EQ(e.SaveWorld(dir.File("copy.xml"), 0), 0);
    EXPECT_EQ(ReadFileText(dir.File("copy.xml")), saved);
    EXPECT_EQ(e.SaveWorld(dir.File("copy.xml"), 1), 1);
    EXPECT_NE(ReadFileText(dir.File("copy.xml")), saved);
}

TEST(PhysScene, WritersUseTheSceneTextForm) {
    TPhysEngine e;
    auto g = TPhysEngine_Group::Create(&e);
    g->Rename("arm");
    g->docollisions = 2;  // collides, but nothing collides with it: not "true"
    // The two particles are 3 apart in x (1.5 to 4.5) and 4 in y (-2 to 2), so the constraint
    // created between them gets a length of 5, as the expected text shows.
    auto a = TPhysEngine_Particle::Create(g, 1.5f, -2, &e);
    auto other = TPhysEngine_Group::Create(&e);
    auto b = TPhysEngine_Particle::Create(other, 4.5f, 2, &e);
    auto c = TPhysEngine_Constraint::Create(g, a, b, &e);
    // No known type has this value, so the writer has to use its word for the rest, "unknown".
    c->ctype = 7;
    // Create takes the friction before the radius, while the file has the radius first. The
    // differing values 0.5 and 2 would show a swap.
    auto s = TPhysEngine_Static::Create(0, 600, 800, 600, 0.5f, 2, 1, &e);
    s->Parazite = 1;
    TTempDir dir;
    ASSERT_EQ(e.SaveWorld(dir.File("w.xml"), 0), 1);
    // Compared byte for byte: three spaces for each level, CR LF at each line's end, attributes in
    // a fixed order. Numbers have nine significant digits with their trailing zeros, enough to get
    // the same float back, which is why a time step of 0.05 appears as 0.0500000007. The
    // constraint's second end lies in the other group and so carries "@group".
    EXPECT_EQ(ReadFileText(dir.File("w.xml")),
              "<world gravity=\"100.000000\" iterations=\"1\" timestep=\"0.0500000007\">\r\n"
              "   <group name=\"arm\" collisions=\"false\" selfcollision=\"false\">\r\n"
              "      <particle name=\"particle\" x=\"1.50000000\" y=\"-2.00000000\" mass=\"1.00000000\" "
              "friction=\"0.750000000\" radius=\"8.00000000\" static=\"0\"/>\r\n"
              "      <constraint name=\"constraint\" particle1=\"particle\" particle2=\"particle@group\" "
              "length=\"5.00000000\" stiffness=\"1.00000000\" type=\"unknown\"/>\r\n"
              "   </group>\r\n"
              "   <group name=\"group\" collisions=\"true\" selfcollision=\"false\">\r\n"
              "      <particle name=\"particle\" x=\"4.50000000\" y=\"2.00000000\" mass=\"1.00000000\" "
              "friction=\"0.750000000\" radius=\"8.00000000\" static=\"0\"/>\r\n"
              "   </group>\r\n"
              "   <static x1=\"0.00000000\" y1=\"600.000000\" x2=\"800.000000\" y2=\"600.000000\" "
              "radius=\"2.00000000\" friction=\"0.500000000\" obstacle=\"0\" hp=\"0\" parazite=\"1\" path=\"0\"/>\r\n"
              "</world>\r\n");
    // A group saved alone has a form of its own: its particles have no static attribute, and the
    // ends of its constraints are written without a group name.
    g->Save(dir.File("arm.xml"), 0);
    EXPECT_EQ(ReadFileText(dir.File("arm.xml")),
              "<group name=\"arm\" collisions=\"false\" selfcollision=\"false\">\r\n"
              "   <particle name=\"particle\" x=\"1.50000000\" y=\"-2.00000000\" mass=\"1.00000000\" "
              "friction=\"0.750000000\" radius=\"8.00000000\"/>\r\n"
              "   <constraint name=\"constraint\" particle1=\"particle\" particle2=\"particle\" "
              "length=\"5.00000000\" stiffness=\"1.00000000\" type=\"unknown\"/>\r\n"
              "</group>\r\n");

    // Only bodies with a class: the world tag, the statics and the end.
    g->class_ = other->class_ = 2;
    // Both groups now have a class, so neither is written. Searching for the bare word "group"
    // covers the tags and also the "@group" of the constraint, which has to go with its body.
    ASSERT_EQ(e.SaveWorld(dir.File("boxes.xml"), 0), 1);
    const std::string boxes = ReadFileText(dir.File("boxes.xml"));
    EXPECT_EQ(boxes.find("group"), std::string::npos);
    EXPECT_NE(boxes.find("<static"), std::string::npos);
}

TEST(PhysScene, RefusedWorldsLeaveTheEngineAlone) {
    TTempDir dir;
    // One file for two outcomes: the reader that goes by lines refuses it because the world tag is
    // not first, and the tree reader loads it at the end of this test.
    WriteFileAtomic(dir.File("decl.xml"), [](TStream& s) {
        WriteString(s, "<?xml version=\"1.0\"?>\n<world gravity=\"5\">\n</world>\n");
    });
    WriteFileAtomic(dir.File("caps.xml"), [](TStream& s) { WriteString(s, "<World gravity=\"5\"></World>"); });
    // Each row holds its own load call, so that one loop can drive both readers with files,
    // streams and a null stream. The time step of 1e39 is a valid number in the text but lies
    // above the largest float, about 3.4e38, so it becomes infinite when stored.
    struct Case {
        const char* what;
        std::function<int(TPhysEngine&)> load;
    } cases[] = {
        {"missing file, lines", [&](TPhysEngine& e) { return e.LoadWorldOld(dir.File("none.xml")); }},
        {"missing file, tree", [&](TPhysEngine& e) { return e.LoadWorld(dir.File("none.xml")); }},
        {"null stream", [&](TPhysEngine& e) { return e.LoadWorld(TStreamPtr()); }},
        {"declaration first, lines", [&](TPhysEngine& e) { return e.LoadWorldOld(dir.File("decl.xml")); }},
        {"root in capitals, tree", [&](TPhysEngine& e) { return e.LoadWorld(dir.File("caps.xml")); }},
        {"a group file, lines", [&](TPhysEngine& e) { return e.LoadWorldOld(kHandle); }},
        // Settings the engine cannot run with.
        {"gravity no number, lines", [&](TPhysEngine& e) { return e.LoadWorldOld(TextStream("<world gravity=\"nan\">\n")); }},
        {"gravity no number, tree", [&](TPhysEngine& e) { return e.LoadWorld(TextStream("<world gravity=\"nan\"/>")); }},
        {"infinite gravity", [&](TPhysEngine& e) { return e.LoadWorldOld(TextStream("<world gravity=\"-inf\">\n")); }},
        {"infinite time step", [&](TPhysEngine& e) { return e.LoadWorld(TextStream("<world timestep=\"1e39\"/>")); }},
    };
    // Each row gets a fresh engine with a full world in it, so a loader that clears the engine
    // before it refuses is caught by the changed text.
    for (const auto& c : cases) {
        TPhysEngine e;
        ASSERT_EQ(e.LoadWorld(kScene), 1);
        // Loading a world puts this back to 0.05. A value no load would leave shows whether a
        // refused one touched it, which Describe would not tell.
        e.STOPLIMIT = 0.3f;
        const std::string before = Describe(e);
        EXPECT_EQ(c.load(e), 0) << c.what;
        EXPECT_EQ(Describe(e), before) << c.what;
        EXPECT_FLOAT_EQ(e.STOPLIMIT, 0.3f) << c.what;
    }
    // The tree reader takes a declaration in its stride.
    TPhysEngine e;
    EXPECT_EQ(e.LoadWorld(dir.File("decl.xml")), 1);
    EXPECT_FLOAT_EQ(e.GRAVITY, 5);
}

// A world holding a number no game could run is refused whole: nothing of
// it stays in the engine. A group file likewise makes no body.
TEST(PhysScene, NumbersOutOfRangeRefuseTheScene) {
    // Unlike bad settings on the world tag, a bad number in a member is found once the old scene
    // has been dropped, so a refused world leaves the engine empty. Group files only add a body,
    // so refusing one leaves the world as it was; the flag picks which of the two is expected.
    struct Case {
        const char* what;
        std::function<int(TPhysEngine&)> load;
        bool group = false;  // a group file: the world read before stays
    } cases[] = {
        {"static's radius of 1e38", [&](TPhysEngine& e) {
             // 1e38 still fits a float, so this row needs a check of the range; a check for
             // infinite values alone would let it through.
             return e.LoadWorldOld(TextStream("<world>\n<static x1=\"0\" y1=\"500\" x2=\"9\" radius=\"1e38\"/>\n"));
         }},
        {"static's friction below 0", [&](TPhysEngine& e) {
             return e.LoadWorld(TextStream("<world><static x1=\"0\" y1=\"500\" friction=\"-1\"/></world>"));
         }},
        {"particle's mass not a number", [&](TPhysEngine& e) {
             return e.LoadWorld(TextStream("<world><group><particle mass=\"nan\"/></group></world>"));
         }},
        {"constraint's stiffness of 50", [&](TPhysEngine& e) {
             // Both particles are named and exist, so the constraint can be made and its stiffness
             // is the only ground for refusal.
             return e.LoadWorldOld(TextStream("<world>\n<group>\n<particle name=\"a\"/>\n<particle name=\"b\" x=\"9\"/>\n"
                                              "<constraint particle1=\"a\" particle2=\"b\" stiffness=\"50\"/>\n"));
         }},
        {"group file, particle's radius of -1", [&](TPhysEngine& e) {
             // LoadGroup returns the body or null, turned here into the 1 or 0 the world loaders
             // return, so the loop can treat the rows alike.
             return e.LoadGroup(TextStream("<group name=\"g\"><particle radius=\"-1\"/></group>"), "") ? 1 : 0;
         }, true},
    };
    for (const auto& c : cases) {
        TPhysEngine e;
        ASSERT_EQ(e.LoadWorld(kScene), 1);
        const std::string before = Describe(e);
        EXPECT_EQ(c.load(e), 0) << c.what;
        if (c.group) {
            EXPECT_EQ(Describe(e), before) << c.what;
        } else {
            EXPECT_TRUE(e.Statics.IsEmpty()) << c.what;
            EXPECT_TRUE(e.Particles.IsEmpty()) << c.what;
            EXPECT_TRUE(e.Groups.IsEmpty()) << c.what;
        }
    }
}

TEST(PhysScene, GroupFilesMakeOneBodyOfTheNameAsked) {
    TTempDir logDir;
    // Opened before the first load, because the message looked for at the end is logged while the
    // group is read.
    LogOpen(logDir.Path());
    TPhysEngine e;
    EXPECT_FALSE(e.LoadGroup(kHandle, "handle")) << "names are compared exactly";
    EXPECT_FALSE(e.LoadGroup(kScene, "")) << "a world file is no group file";
    EXPECT_FALSE(e.LoadGroup(FixturePath("world/none.xml"), ""));
    EXPECT_TRUE(e.Groups.IsEmpty());
    auto g = e.LoadGroup(kHandle, "Handle");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->name, "Handle");
    EXPECT_EQ(g->docollisions, 0);
    ASSERT_TRUE(g->frstc);
    EXPECT_FALSE(g->frstc->nxt) << "an end in another group is not made";
    // An empty name accepts the file's group whatever it is called. The body of the same name
    // already in the engine does not stand in the way: a second one is made.
    auto any = e.LoadGroup(kHandle, "");
    ASSERT_TRUE(any);
    EXPECT_EQ(e.Groups.Count(), 2u);
    LogClose();
    EXPECT_NE(ReadFileText(logDir.File("log.xml")).find("Constraint pointing to a particle in another group!"),
              std::string::npos);
}

// A world member with count tags of one kind (one group holding particles a
// and b comes with every world).
std::string WorldWith(const std::string& tag, int count) {
    // The closing tags are left out, which LoadWorldOld accepts. The group is therefore still open
    // when the added lines come, and added particles and constraints belong to it.
    std::string text = "<world gravity=\"100\">\n<group name=\"g\">\n<particle name=\"a\" x=\"0\" y=\"0\"/>\n"
                       "<particle name=\"b\" x=\"10\" y=\"0\"/>\n";
    // The opening text already has two particles and one group, and these count towards the limit.
    // For 5 particles the loop runs from 2 and adds 3 lines, so the total is exact, which the
    // tests at a limit and one past it depend on.
    const int already = tag == "particle" ? 2 : tag == "group" ? 1 : 0;
    std::string line = "<group name=\"h\">\n";
    if (tag == "particle") line = "<particle x=\"5\" y=\"5\"/>\n";
    // The same two ends serve for each constraint, as repeated constraints between one pair are
    // allowed and counted one by one.
    if (tag == "constraint") line = "<constraint particle1=\"a\" particle2=\"b\"/>\n";
    // Statics far beside the playfield, where no box goes and any number may
    // lie over one another.
    if (tag == "static") line = "<static x1=\"-1900\" y1=\"500\" x2=\"-1100\" y2=\"500\"/>\n";
    for (int i = already; i < count; ++i) text += line;
    return text;
}

// A world member at each limit loads; one past is refused whole, with a log
// line naming the member and the limit.
TEST(PhysScene, WorldsAtEachLimitLoadAndOnePastAreRefused) {
    const struct {
        const char* tag;
        int limit;
        const char* what;
    } rows[] = {{"particle", kPackMaxParticles, "particles"},
                {"constraint", kPackMaxConstraints, "constraints"},
                {"group", kPackMaxGroups, "groups"},
                {"static", kPackMaxStatics, "statics"}};
    for (const auto& r : rows) {
        // A new log for each row, so the line found below cannot come from an earlier one.
        TTempDir logDir;
        LogOpen(logDir.Path());
        // Gives the loads below the member name that their log lines begin with. It has to be
        // alive while they run, hence a named object and not a temporary.
        const TPackMemberScope member("data/levels/level009_world.xml");
        TPhysEngine e;
        // The same engine is used for both loads: the world at the limit fills it, so finding it
        // empty afterwards shows that the refused load dropped the old world and kept nothing of
        // the new.
        EXPECT_EQ(e.LoadWorldOld(TextStream(WorldWith(r.tag, r.limit))), 1) << r.tag;
        EXPECT_FALSE(e.Groups.IsEmpty()) << r.tag;
        EXPECT_EQ(e.LoadWorldOld(TextStream(WorldWith(r.tag, r.limit + 1))), 0) << r.tag;
        EXPECT_TRUE(e.Groups.IsEmpty() && e.Particles.IsEmpty() && e.Statics.IsEmpty()) << r.tag;
        LogClose();
        const std::string line = "data/levels/level009_world.xml holds more than " + std::to_string(r.limit) + " " +
                                 r.what + ": refused";
        EXPECT_NE(ReadFileText(logDir.File("log.xml")).find(line), std::string::npos) << line;
    }
}

// Statics may crowd one spot where boxes play (the screen and a margin
// beside it) up to a limit, whatever their number; a world with one more
// there is refused whole, by either reader.
TEST(PhysScene, WorldsCrowdingOneSpotWithStaticsAreRefused) {
    auto statics = [](int n, const std::string& line) {
        std::string text;
        for (int i = 0; i < n; ++i) text += line;
        return text;
    };
    const std::string same = "<static x1=\"100\" y1=\"500\" x2=\"300\" y2=\"500\" radius=\"8\"/>\n";
    // A comb of upright statics 0.78 px apart over the whole field.
    std::string comb;
    // The division is between integers, so x is a whole pixel and some neighbours share one: with
    // 0.78 px a step, the first two both stand at 0.
    for (int i = 0; i < kPackMaxStatics; ++i) {
        const std::string x = std::to_string(i * 800 / kPackMaxStatics);
        comb += "<static x1=\"" + x + "\" y1=\"0\" x2=\"" + x + "\" y2=\"600\" radius=\"8\"/>\n";
    }
    // A grid of statics 40 px apart both ways: many, but none crowded.
    std::string grid;
    // Runs to 20 inclusive, which gives 21 upright and 21 level statics at 0, 40 and so on up to
    // 800, so that both edges of the field's width have one.
    for (int i = 0; i <= 20; ++i) {
        const std::string at = std::to_string(i * 40);
        grid += "<static x1=\"" + at + "\" y1=\"0\" x2=\"" + at + "\" y2=\"600\" radius=\"8\"/>\n";
        grid += "<static x1=\"0\" y1=\"" + at + "\" x2=\"800\" y2=\"" + at + "\" radius=\"8\"/>\n";
    }
    // The last field is both the result expected from the loaders and the sign for an empty engine
    // and a log line. The two rows beside the screen lie on either side of the 250 px margin:
    // statics ending at x = -100 are within a box's reach, those ending at -400 are not.
    const struct {
        const char* what;
        std::string statics;
        int loads;
    } rows[] = {
        {"at the limit", statics(kPackMaxStaticsAtOneSpot, same), 1},
        {"one past the limit", statics(kPackMaxStaticsAtOneSpot + 1, same), 0},
        {"past the limit off the field", statics(kPackMaxStatics, "<static x1=\"-500\" y1=\"0\" x2=\"-400\" y2=\"0\"/>\n"), 1},
        // A box still plays there, until its centre is 250 px off the screen.
        {"past the limit beside the screen",
         statics(kPackMaxStaticsAtOneSpot + 1, "<static x1=\"-200\" y1=\"500\" x2=\"-100\" y2=\"500\"/>\n"), 0},
        {"a comb over the field", comb, 0},
        {"a grid over the field", grid, 1},
    };
    for (const auto& r : rows) {
        TTempDir logDir;
        LogOpen(logDir.Path());
        const TPackMemberScope member("data/levels/level009_world.xml");
        TPhysEngine lines, tree;
        // The line reader gets the world without its closing tag, while the tree reader needs a
        // complete document and has the tag added.
        EXPECT_EQ(lines.LoadWorldOld(TextStream("<world gravity=\"100\">\n" + r.statics)), r.loads) << r.what;
        EXPECT_EQ(tree.LoadWorld(TextStream("<world gravity=\"100\">\n" + r.statics + "</world>\n")), r.loads) << r.what;
        EXPECT_EQ(lines.Statics.IsEmpty(), r.loads == 0) << r.what;
        LogClose();
        const std::string line = "data/levels/level009_world.xml holds more than " +
                                 std::to_string(kPackMaxStaticsAtOneSpot) + " statics within reach of one spot: refused";
        // Checked both ways: the line must be there when the world is refused and must be absent
        // when it loads.
        EXPECT_EQ(ReadFileText(logDir.File("log.xml")).find(line) != std::string::npos, r.loads == 0) << r.what;
    }
}

// An obstacle's hit points are held within the limit either way, with a log
// line naming the member; the others are taken as written.
TEST(PhysScene, ObstacleHitPointsAreHeldWithinTheLimit) {
    // The values are kept as text because the last one does not fit an int. The reader has to
    // bring it to the limit with its sign kept, not let it wrap round to some other number.
    const struct {
        const char* hp;
        int kept;
    } rows[] = {{"6", 6}, {"-3", -3}, {"1000000", kPackMaxObstacleHp}, {"2147483647", kPackMaxObstacleHp},
                {"-2147483648", -kPackMaxObstacleHp}, {"99999999999", kPackMaxObstacleHp}};
    for (const auto& r : rows) {
        TTempDir logDir;
        LogOpen(logDir.Path());
        const TPackMemberScope member("data/levels/level009_world.xml");
        TPhysEngine e;
        ASSERT_EQ(e.LoadWorldOld(TextStream(std::string("<world>\n<static x1=\"0\" y1=\"0\" x2=\"9\" y2=\"0\" "
                                                        "obstacle=\"1\" hp=\"") + r.hp + "\"/>\n")), 1);
        ASSERT_EQ(e.Statics.Count(), 1u);
        EXPECT_EQ(e.Statics.First()->hp, r.kept) << r.hp;
        LogClose();
        // A value was held back exactly when the number kept reads differently from the text: "6"
        // stays "6" and logs nothing, while "2147483647" becomes the limit and must be logged.
        // This works because the rows are written without a plus sign or leading zeros.
        const bool clamped = std::string(r.hp) != std::to_string(r.kept);
        EXPECT_EQ(ReadFileText(logDir.File("log.xml")).find("data/levels/level009_world.xml gives obstacle hit points of") !=
                      std::string::npos,
                  clamped)
            << r.hp;
    }
}

// The XML readers count the same way, before anything is built.
TEST(PhysScene, XmlScenesPastALimitAreRefused) {
    // The loop includes the limit itself, so the world has exactly one particle too many.
    std::string world = "<world>\n<group name=\"g\">\n";
    for (int i = 0; i <= kPackMaxParticles; ++i) world += "<particle x=\"1\" y=\"1\"/>\n";
    world += "</group>\n</world>\n";
    TPhysEngine e;
    // Fills the engine with a world of two groups, so that there is something to lose when the
    // next load is refused.
    ASSERT_EQ(e.LoadWorldOld(FixturePath("world/edge_of_int_world.xml")), 1);
    EXPECT_EQ(e.LoadWorld(TextStream(world)), 0);
    // Here the tree reader differs from LoadWorldOld: it counts before it clears anything, so the
    // old world survives, whereas a world past a limit leaves the engine empty when read line by
    // line.
    EXPECT_EQ(e.Groups.Count(), 2u) << "the engine keeps the world it had";
    std::string group = "<group name=\"g\">\n";
    for (int i = 0; i <= kPackMaxParticles; ++i) group += "<particle x=\"1\" y=\"1\"/>\n";
    group += "</group>\n";
    // A group file comes under the same limit on particles; being refused, it returns null and
    // adds no third group.
    EXPECT_EQ(e.LoadGroup(TextStream(group), ""), nullptr);
    EXPECT_EQ(e.Groups.Count(), 2u);
}

// A world member of 40,000 particles is refused at once; one at the limit
// loads (linear in its particles: see bench/world_load).
TEST(PhysScene, FortyThousandParticlesAreRefused) {
    TPhysEngine e;
    EXPECT_EQ(e.LoadWorldOld(TextStream(WorldWith("particle", 40000))), 0);
    EXPECT_TRUE(e.Particles.IsEmpty());
    // The engine that has just refused a world must still take a good one. The count includes the
    // two named particles every such world starts with.
    EXPECT_EQ(e.LoadWorldOld(TextStream(WorldWith("particle", kPackMaxParticles))), 1);
    EXPECT_EQ(e.Particles.Count(), static_cast<size_t>(kPackMaxParticles));
}

}  // namespace
