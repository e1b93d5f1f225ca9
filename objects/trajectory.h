#pragma once
// The flight paths of shots, which cShot runs once per sub-step (objects/trajectory.cpp): the
// kinds of its settings, and the screen centre a shot aims from and at.
class cGameObject;

// Trajectory kinds of a shot's settings.
constexpr int kTrajectoryStraight = 0;
constexpr int kTrajectoryAimHero = 1;
constexpr int kTrajectoryAimNearest = 2;
constexpr int kTrajectoryAimTarget = 3;
constexpr int kTrajectoryHomeHero = 4;
constexpr int kTrajectoryHomeNearest = 5;
constexpr int kTrajectoryHomeTarget = 6;
constexpr int kTrajectoryHomeNearestSwitching = 7;
constexpr int kTrajectoryWave = 8;
constexpr int kTrajectoryFall = 9;

// An object's screen centre, with integer halves of its drawing size.
int ScreenCentreX(const cGameObject& object);
int ScreenCentreY(const cGameObject& object);
