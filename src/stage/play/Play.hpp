#pragma once
// The play: one stage in play, built from the loaded stage and the database.
// Tick(pad) runs one play frame (every sub-step); the stage scene adds the
// states, fades, banners and menus around it, and drawing reads it through a
// const reference.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "flow/run/MoveWork.hpp"
#include "input/Pad.hpp"
#include "stage/Stage.hpp"
#include "stage/play/EffectRun.hpp"
#include "stage/play/PlayCamera.hpp"
#include "stage/play/PlayChara.hpp"
#include "stage/play/PlayMap.hpp"
#include "stage/play/Presentation.hpp"
#include "stage/play/PlayRandom.hpp"
#include "stage/play/PlayServices.hpp"
#include "stage/play/PlayShot.hpp"

struct GameProgress;
struct ProjectDatabase;
struct SystemData;

// What a play is built from: the stage in play, the copy a retry restores it
// from (may be null), the project's database and settings, the play record
// (score, lives) and the services.
struct PlayContext {
  cStage* stage = nullptr;
  const cStage* kept = nullptr;
  const ProjectDatabase* db = nullptr;
  const SystemData* sys = nullptr;
  GameProgress* progress = nullptr;
  PlayServices* services = nullptr;
};

constexpr int kStageVariableCount = 1000;
constexpr int kActivationMarkCount = 60;
constexpr int kResultCategoryCount = 5;
constexpr int kEndlessLives = 999999;
constexpr int kMaxScore = 999999;
constexpr int kEndlessLife = 0x7FFFFFFF;

// A movement handed over by a command. A facing request 1 turns left, 2
// right, unless the facing is fixed ("向き固定") or kept, or whatever they say
// when the request is forced. The speeds are added to the tick's speeds, or
// in inertial mode to the inertia speeds: a push against an axis's inertia is
// multiplied by the brake, and the inertia is then held within the maximum
// speed. Unless the command keeps its own animation the character walks.
struct MoveHandOver {
  double vx = 0.0, vy = 0.0;
  int nFacing = 0;
  bool bForceFacing = false;
  bool bKeepFacing = false;
  bool bInertial = false;
  double brake = 1.0;
  double maxSpeed = 0.0;  // dots per sub-step
  bool bKeepAnim = false;
  double cmdSpeed = 0.0;  // the command's own speed, dots per sub-step
};

// The parameters of a jump command and the state of its flow's keys.
struct JumpParams {
  int nMode = 0;  // 0 fixed height, 1 height by holding the key, 2 height by inertia (hero only)
  int p1 = 0, p2 = 0, p3 = 0, p4 = 0;
  bool bKeyConds = false;  // the flow running the command has key conditions
  bool bKeyHeld = false;   // the last step of its key sequence holds now
  int nSound = 0;          // the command's sound (0: none)
};

// What a play frame ended with, for the stage scene.
enum class PlayOutcome {
  kPlaying,        // the frame ran; go on
  kStageClear,     // the stage ended (results computed): state 4
  kHeroDeathOver,  // the hero's death has been shown: lives decide (HeroDeathOver)
};

// What follows the hero's death at the play level.
enum class AfterDeath { kRetry, kGameOver };

// The hero's death causes, in the order the hero's sub-step tests them.
enum HeroDeath {
  kAlive = 0, kDeadWall, kDeadFellOut, kDeadViewBottom, kDeadBlock, kDeadViewBottom2, kDeadSqueezed,
  kDeadCrushed, kDeadPushedX, kDeadPushedY, kDeadSqueezedAfter,
};

// The triggers the simulation fires on characters (flow trigger numbers).
enum PlayTrigger {
  kTrigAlways = 0, kTrigDamaged = 1, kTrigImpacted = 2, kTrigDied = 3, kTrigContact = 4,
  kTrigTouchBlockChara = 5, kTrigStandBlockChara = 6, kTrigShotHit = 7, kTrigItem = 8, kTrigBlock = 9, kTrigBlockSide = 10,
  kTrigBlockLeft = 11, kTrigBlockRight = 12, kTrigBlockVertical = 13, kTrigBlockTop = 14,
  kTrigBlockBottom = 15, kTrigRiddenByPlayer = 16, kTrigRidden = 17, kTrigChildDamaged = 18,
  kTrigChildImpacted = 19, kTrigChildContact = 20, kTrigStageStart = 21,
};

// How the play's characters run their flows. The flow engine installs one;
// without it flows do nothing. RunTick runs one tick of the character's flows
// (dying: only death flows) and answers true when the character was removed
// by a command; Fire hands a trigger (naming another character, or none) to
// the character's flows.
struct FlowRunner {
  // Builds the run state of a character's flows as it enters play.
  std::function<void(class cPlay&, cChara&)> Build;
  // The start of each play frame, for the hero and every character that is
  // not dying: the flows forget what they looked at in the previous frame.
  std::function<void(class cPlay&, cChara&)> FrameStart;
  std::function<bool(class cPlay&, cChara&, bool dying)> RunTick;
  std::function<void(class cPlay&, cChara&, int trigger, int otherId, int flowFilter)> Fire;
  // Appearance conditions of a character, block or item against the hero
  // (mode 0: all hold, 1: any holds). Without it every list holds.
  std::function<bool(const class cPlay&, const std::vector<cEdCond>& conds, int mode)> Holds;
  // Runs an item's command list for a character: 0, 1 the stage ends, 2 the
  // character's HP ran out.
  std::function<int(class cPlay&, cChara&, const std::vector<cEdCmd>& cmds)> RunItem;
};

// Where a stage clear asked by a flow command leads: the next area's number
// or the next stage file (none for a world clear), the world-map position
// after the clear, and the hero's start in the next stage.
struct StageClearRequest {
  bool bRequested = false;
  int nStage = 0;
  std::string path;
  bool bWorldClear = false;
  bool bMapPos = false;
  int nMapX = 0, nMapY = 0;
  bool bStartPos = false;
  int nStartX = 0, nStartY = 0;
  bool bStartFacesRight = false;
};

// What the flow engine is doing now: the character, flow and command being
// executed (null outside), whether consecutive item messages share their
// window, and the code faults already shown.
struct FlowCursor {
  cChara* chara = nullptr;
  cFlowRun* flow = nullptr;
  cCmdRun* cmd = nullptr;
  bool bKeepMsgWindow = false;
  // The faults of code texts already shown (text and message).
  std::set<std::string> reportedCode;
};

class cPlay {
 public:
  explicit cPlay(const PlayContext& ctx);
  ~cPlay();
  cPlay(const cPlay&) = delete;
  cPlay& operator=(const cPlay&) = delete;

  // Builds the play state from the stage. False when set-up failed (reported).
  bool SetStage(bool bLoadStage, bool bMusicRestart);
  // One play frame: the pad of player 0 for this frame.
  PlayOutcome Tick(const PADSTATE& pad);
  // The start of play after the start banners: the hero's basic animation
  // begins again from its first step, standing (flying when it flies).
  void RestartHeroAnim();
  // After kHeroDeathOver: takes a life (unless endless or a one-stage run) and
  // tells whether the play goes on or the game is over.
  AfterDeath HeroDeathOver();
  // Carried hero values (PlayCarry.cpp). At the clear of a stage that
  // carries them, the values the project selects are stored in the play
  // record and held; a death in a stage that applies them releases the ones
  // the project's reset flags select.
  void StoreCarried();
  void ReleaseCarried();
  // The hero leaving for the next stage: its whole record, at the start the
  // clear chose, is kept in the play record for that stage's set-up.
  void CarryHeroToNextStage();

  // Settings of the run that the scene fills before SetStage.
  bool bSingleStage = false;  // started for one stage (command line, FreeStage)
  bool bReplayPlayback = false;
  std::uint32_t nSeed = 0;    // the seed SetStage uses
  FlowRunner flows;
  FlowCursor flowCursor;
  StageClearRequest stageClear;

  // The stage and the map.
  const cStage& Stage() const { return stage_; }
  const StageSettings& Settings() const { return stage_.s; }
  const PlayMap& Map() const { return map_; }
  PlayMap& Map() { return map_; }
  const std::vector<cStageBlock>& Blocks() const { return blocks_; }
  // The block record of a cell, or null for an empty cell.
  const cStageBlock* BlockAt(int cellIndex) const;

  // Characters: the hero (null before set-up) and the others in play order.
  cChara* Hero() { return hero_.get(); }
  const cChara* Hero() const { return hero_.get(); }
  const std::vector<std::unique_ptr<cChara>>& Charas() const { return charas_; }
  cChara* FindChara(int id);
  const cChara* FindChara(int id) const;
  const std::array<std::vector<int>, kForceCount>& ForceLists() const { return forces_; }

  // Cameras.
  PlayCamera camX, camY;

  // Counters and time.
  int nFramesSinceSetup = 0;
  int nPlayFrames = 0;      // frames counted for the clear time
  int nClearTime = 0;       // hundredths of a second
  int nSubStep = 0;         // current sub-step, 1-based
  int nSubStepCount = 0;    // sub-steps run since set-up
  int nTimeLeft = 999;
  bool bTimeCounts = false;
  int nTimeCounter = 0;     // 0..59
  bool bTimeUp = false;
  std::vector<int> subStepMask;
  std::array<bool, 3> removalRuleOn{};  // characters, block characters, items
  std::vector<std::int32_t> stageVars = std::vector<std::int32_t>(kStageVariableCount, 0);
  std::array<bool, kActivationMarkCount> activationMarks{};
  int nEndRequest = 0;      // set by flow commands: 1 ends the stage, 2 stops as a death
  // Set by flow commands: at the next sub-step the characters at HP 0 die and
  // those marked for removal leave.
  bool bHpCheckRequest = false;
  bool bStatusBar = true;
  std::array<int, kResultCategoryCount> results{};
  PlayRandom random;
  // The running effect animations (hit effects), in the order they started.
  std::vector<EffectRun> effects;
  // What commands show over the play, in drawing order (PlayPresent.cpp).
  std::vector<MsgWindow> messages;
  std::vector<ShownPicture> pictures;
  ScreenEffectRun screenEffect;
  int nScreenEffectStarts = 0;  // counts starts, so the drawing begins each run afresh
  ScreenTint tint;
  int nPresentSerial = 0;
  // One drawn frame of the messages, pictures, screen effect and tint (and,
  // frozen, of the effects that run while the play stands still).
  void PresentFrame(bool frozen);
  // A pop-up rising above the character for kPopUpFrames frames: the item
  // picture (source, number, cell) of kind 2, or the extra-life icon of kind
  // 3. Answers its serial.
  int ShowPopUp(int kind, const cChara& on, int source = 0, int number = 0, int cell = 0);
  // Measures the shown text of a message into its size.
  void MeasureMessage(MsgWindow& m);
  // Text with its variable references replaced by their values.
  std::string Substitute(const std::string& text) const;
  // The character's drawn cell on the screen.
  PlayRect DrawnCell(const cChara& c) const;
  // Background layer `number` (from 1) on (0), off (1) or over (2); other
  // numbers change nothing.
  void SwitchBackground(int number, int how);

  // The play's score (0..999999) and the play record's lives and total score.
  int nScore = 0;
  int Lives() const;
  int TotalScore() const;
  void AddScore(int amount);

  // The hero is dying (its death effect or the frames after it run).
  bool HeroDying() const { return hero_ && hero_->bDying; }
  int nHeroDeathCause = kAlive;  // the last death of the hero (HeroDeath)
  // Frames per second of play (the stage's nFps; 60 when it is not above 0).
  int FrameRate() const;
  // Whether the character stands (on a cell whose hit kind for it is not 0,
  // or riding).
  bool Stands(const cChara& c);

  // Movement and jumps handed over by commands (see MoveHandOver).
  void RequestMove(cChara& c, const MoveHandOver& m);
  // The hit kind, for this character, of the cell under world dot (x, y).
  int HitKindAt(const cChara& c, double x, double y);
  // Puts the character's body at (left, top) when it fits there (inside the
  // map and clear of blocks), as a warp does; false (and nothing moved) when
  // it does not.
  bool PlaceAt(cChara& c, double left, double top);
  // Starts a jump of h dots now (computer characters' jump and jump blocks).
  void StartJump(cChara& c, double heightDots);
  // The initial vy of a jump of h dots for this character (0 when there is
  // no gravity: nothing would bring it down).
  double JumpSpeed(const cChara& c, double heightDots) const;
  // Sub-steps to the apex of a jump that starts at vy0.
  int SubStepsToApex(double vy0) const;
  // The run state of a jump command of p2 half blocks, built with the command.
  JumpRun MakeJumpRun(const cChara& c, int p2) const;
  // One tick of a jump command on the hero or a computer character.
  void JumpTick(cChara& c, JumpRun& run, const JumpParams& p);

  // Statuses and contacts.
  // Changes HP by a (a < 0 is damage); true when HP reached 0.
  bool ChangeHp(cChara& c, int a, bool ignoreInvincible, bool showGauge);
  // Shows the HP gauge over the character after a change of a.
  void ShowHpGauge(cChara& c, int a);
  bool BodyAttack(cChara& defender, const cChara& attacker);
  void ApplyImpact(cChara& defender, int impact, double dx, double dy);
  bool IsGuarded(const cChara& c, int attackerId) const;
  // The death of a character; true when it ends the stage.
  bool Die(cChara& c);
  // Takes a character out of play, emptying the links that refer to it.
  void Remove(cChara& c);
  void SetTarget(cChara& holder, int slot, int targetId);
  // The size factor change (1..10).
  void ChangeSize(cChara& c, int newFactor);
  // A change of the flying state; for the hero `savePosition` keeps where it
  // is and `armRestore` (when the state changed) lets the first death of the
  // grace that follows put it back there instead.
  void SetFlying(cChara& c, int flying, bool savePosition = false, bool armRestore = false);

  // Fires a trigger on a character through the flow runner.
  void Fire(cChara& c, int trigger, int otherId = kNoChara, int flowFilter = 0);

  // Services.
  PlayServices& Services() { return services_; }
  const ProjectDatabase& Database() const { return db_; }
  const SystemData& SystemSettings() const { return sys_; }
  GameProgress& Progress() { return progress_; }
  const GameProgress& Progress() const { return progress_; }

  // The column of the character's picture sheet it is drawn with: the
  // animation cell plus the graphic offset and the set's extra columns.
  int DrawnColumn(const cChara& c) const;
  // The pad of player 0 in this frame.
  const PADSTATE& Pad() const { return pad_; }

  // Whether a list of appearance conditions holds against the hero (mode 0:
  // all of them, 1: any); an empty list holds.
  bool CondsHold(const std::vector<cEdCond>& conds, int mode) const;

  // Is the rectangle on screen (overlaps the view)?
  bool OnScreen(const PlayRect& r) const;

  // Attack objects and items (PlayShots.cpp, PlaySword.cpp, PlayItems.cpp).
  const std::vector<std::unique_ptr<cShot>>& Shots() const { return shots_; }
  std::vector<std::unique_ptr<cShot>>& Shots() { return shots_; }
  const std::vector<std::unique_ptr<cItem>>& Items() const { return items_; }
  // A projectile of the owner; null when the play holds as many attack
  // objects as it takes.
  cShot* AddShot(const cChara& owner, const cEdShot& rec, const ShotLaunch& launch);
  // Starts sword number rec.nMoveKind of the database on the owner; false
  // when there is no such sword or no room.
  bool StartSword(const cChara& owner, const cEdShot& rec);
  // The clones of a computer character summoned from a palette template,
  // placed around the centre of the cell at (cellLeft, cellTop) like a placed
  // character; none when the play holds as many as it takes.
  void SummonChara(cChara& summoner, const cStageChara& tpl, PaletteRef ref, double cellLeft, double cellTop,
                      const cEdShot& rec);
  // An item entering play with its drawn cell at (cellLeft, cellTop) and a
  // life in sub-steps (kEndlessLife: endless); null when capped.
  cItem* AddItem(const cStageItem& rec, double cellLeft, double cellTop, int life);
  // Palette entries by kind (kPaletteCommon or kPaletteStage) and index;
  // null outside the lists.
  const cStageItem* PaletteItem(int kind, int index) const;
  const cStageChara* PaletteChara(int kind, int index) const;
  const cStageBlock* PaletteBlock(int kind, int index) const;
  // Places the block template at the cell of world dot (x, y) (or erases the
  // cell, by the mode); `changed` holds the cells mode 2 changed in this
  // firing.
  struct BlockSummon {
    int nMode = 0;
    bool bAvoidHero = false, bAvoidChara = false;
  };
  void SummonBlock(const cStageBlock& tpl, const BlockSummon& how, double x, double y, std::vector<int>& changed);
  // Gives an item's effect to a character: its sound, then its command list.
  // 0, 1 when the effect ends the stage, 2 when the character's HP ran out.
  int GiveItem(const cStageItem* item, cChara& c);
  // The items the hero touches now that apply only once until it leaves.
  const std::vector<int>& TouchedItems() const { return touchedItems_; }

 private:
  cStage& stage_;
  const cStage* kept_;
  const ProjectDatabase& db_;
  const SystemData& sys_;
  GameProgress& progress_;
  PlayServices& services_;
  PlayMap map_;
  std::vector<cStageBlock> blocks_;
  std::unique_ptr<cChara> hero_;
  std::vector<std::unique_ptr<cChara>> charas_;
  std::array<std::vector<int>, kForceCount> forces_;
  int nextId_ = 0;
  // Every character by its id (null once it has left play), and the block
  // characters of the running sub-step.
  std::vector<cChara*> byId_;
  std::vector<cChara*> blockCharas_;
  // Once the block characters have moved in a sub-step they stay put: they
  // are then sorted by left edge so a character finds the ones near it.
  bool blockCharasSorted_ = false;
  double blockCharaMaxWidth_ = 0.0;
  void SortBlockCharas();
  // The block characters whose body may overlap the span [left, right].
  std::pair<std::size_t, std::size_t> BlockCharasNear(double left, double right) const;
  PADSTATE pad_;
  std::vector<std::unique_ptr<cShot>> shots_;
  std::vector<std::unique_ptr<cItem>> items_;
  int nextShotId_ = 0, nextItemId_ = 0;
  std::vector<int> touchedItems_;
  int itemCell_ = -1;  // the cell whose item the hero's cool-down is for
  bool bCapReported_ = false;

  // Set-up (PlaySetup.cpp).
  // The held carried values, in a stage that applies them: on the hero's
  // placed record, the time limit, the lives and the music number; HP and SP
  // once the hero is placed.
  void ApplyCarried(cStageChara& heroRec, int& timeLimit, int& bgm);
  void ApplyCarriedStatuses(cChara& h);
  // The hero carried from the stage before, over this stage's placed hero.
  void TakeCarriedHero(int heroIndex);
  // Creates the placed record (#7 + 1) times (the hero once), clone i with
  // its centre at (cx, cy) moved by the record's offsets for clone i (the
  // mirrored ones negated when the record faces right); a clone whose body
  // would lie outside the world is not made. Answers the clones made.
  std::vector<cChara*> PlaceClones(const cStageChara& rec, int placed, double cx, double cy, bool hero);
  // The placed record at its block.
  void SpawnPlaced(const cStageChara& rec, int placed, bool hero);
  std::unique_ptr<cChara> MakeChara(const cStageChara& rec, int placed, int clone, double cx, double cy, bool hero);
  void SetupBoxes(cChara& c);
  void BuildSubStepMask();
  void PlaceCamerasOnHero();
  void AppearancePass();
  int GroupOf(const cChara& c) const;
  void StageStartTriggers();
  // Frame (PlayFrame.cpp).
  int RunSubStep(int s);  // how the sub-step ended (StepEnd)
  int HpCheck();          // the deaths and removals an HP check asks for (StepEnd)
  bool TickChara(cChara& c, bool dying);  // tick start and flows; true when HP is 0
  void CountLives();
  // Guard times count down, contact flags clear, the position is remembered.
  void StartSubStep(cChara& c);
  void EraseRemoved();
  void SetBasicAnim(cChara& c, int anim);
  void AdvanceAnimations();
  void ApplyRemovalRules();
  // Whether a rectangle is outside removal rule `rule` (0..4) of the stage.
  bool OutsideRule(const PlayRect& c, int rule) const;
  void CountTime();
  void ComputeResults();
  // Physics (PlayPhysics.cpp).
  int HitKind(int cellIndex, int force);
  CellHit ProbeVertical(const cChara& c, double x, double y1, double y2);
  CellHit ProbeHorizontal(const cChara& c, double x1, double x2, double y);
  CellHit StandProbe(const cChara& c);
  void IntegrateX(cChara& c);
  void IntegrateY(cChara& c);
  int HoldX(cChara& c, int mode);
  int HoldY(cChara& c, int mode);
  void Gravity(cChara& c);
  int BlockTestX(cChara& c);
  int BlockTestY(cChara& c);
  // Each answers 2 when the character must die. A retest (after a view edge
  // pushed the character) only pushes out: it keeps the standing cell and
  // the air counter.
  int TestLeft(cChara& c);
  int TestRight(cChara& c);
  int TestTop(cChara& c);
  int TestBottom(cChara& c, bool retest);
  void Land(cChara& c, int standCell);
  // Updates the rectangles and fires the block triggers of a hit: 9, then the
  // axis's and the side's.
  void FireBlockHit(cChara& c, int axisTrigger, int sideTrigger);
  int ViewEdgeX(cChara& c);
  int ViewEdgeY(cChara& c);
  bool Squeezed(const cChara& c) const;
  // 0, or the death cause kDeadPushedX / kDeadPushedY.
  int EdgeBlockTests(cChara& c);
  int BlockCharaTest(cChara& c);
  void RideCarry(cChara& c);
  void DecayForced(cChara& c);
  void StandingEffect(cChara& h);
  int MoveHero(cChara& h);    // a HeroDeath (-1: the frame ends)
  int MoveHeroOnce(cChara& h);
  int MoveOther(cChara& c);   // 0, 1 dies, 2 removed
  void HeroJumpTick(cChara& h, JumpRun& run, const JumpParams& p);
  void ComputerJumpTick(cChara& c, JumpRun& run, const JumpParams& p);
  // Contacts and death (PlayContacts.cpp).
  int CharaContacts();        // 0, 1 stage ends, 2 the hero died
  void ReportHit(cChara& defender, const cChara& attacker);
  void Guard(cChara& c, int attackerId);
  bool KillComputerChara(cChara& c);  // sound 9 and death; true when the stage ends
  // Attack objects (PlayShots.cpp, PlaySword.cpp).
  void MoveShots(int s);
  void ProjectileStep(cShot& sh, int s);
  void SteerShot(cShot& sh);
  void SwordStep(cShot& sh);
  bool ShotTouchesBlock(const cShot& sh);
  int AttackContacts();  // 0, 1 stage ends, 2 the hero died
  int ShotHits(cShot& sh, cChara& m);
  void ShotsAgainstEachOther();
  void EraseFinishedShots();
  bool AtCap(std::size_t count);
  // Items (PlayItems.cpp).
  void PlaceItems();
  void ItemAppearance();
  void EraseRemovedItems();
  void CountItemLives();
  void ApplyItemRemovalRule();
  int ItemPickUp();
  int StandingItem(cChara& h);
  // Effects (PlayEffects.cpp).
  // The attacker's hit effect over the overlap of the two A boxes.
  void AddHitEffect(const cChara& attacker, const cChara& defender);
  // Effect `number` of an attacker of size factor `size` over the overlap of
  // two boxes.
  void AddHitEffect(int number, int size, const PlayRect& a, const PlayRect& d);
  // One drawn frame of the running effects and of the characters' effects: a
  // computer character whose death effect ended leaves play.
  void AdvanceEffects();
};

// Carried hero value `value` (0..24) is held in the play record.
constexpr int kCarriedValueCount = 25;
bool CarriedHeld(const GameProgress& p, int value);

// The play the stage scene runs now, for the state dump and tools; null
// outside the stage scene.
const cPlay* CurrentPlay();
void SetCurrentPlay(const cPlay* play);
