#pragma once
#include "core/math/Color.h"
#include "core/math/Vector2.h"
#include "core/strings/NameString.h"

#include <cstddef>
#include <cstdint>

namespace kt::core {

// The particle declaration dump ("PAR" 1): the magic, the count, then the records
// sorted by id. Emitters copy a record and change their copy at run time.
struct SParticleDumpHeader {
    char Magic[3];
    uint8_t Version;
    uint32_t Count;
};
static_assert(sizeof(SParticleDumpHeader) == 8);

struct SParticleRecord {
    CNameString88 Id;
    CVector2 Position;
    float Direction;
    float Spread;
    float StartSpeedMax;
    float StartSpeedMin;
    float RadialAccelerationMax;
    float RadialAccelerationMin;
    float TangentialAccelerationMax;
    float TangentialAccelerationMin;
    float GravityMax;
    float GravityMin;
    float WindMax;
    float WindMin;
    float LifeTimeMax;
    float LifeTimeMin;
    int32_t MaxLiveParticles;
    float Emission;
    float Reserved; // 0.0001 in every record built from XML
    float SystemLifeTime;
    int32_t Flags;
    float WindDirection;
    int32_t EmitterType; // 0 rectangle, 1 ellipse
    CVector2 EmitterSize;
    float EmitterAngle;
    float Spin[5];
    float Size[5];
    CColor StartColor;
    CColor MidColor;
    CColor EndColor;
    CColor VarColor;
    CColor BaseVarColor;
    CVector2 Wind; // the wind direction as a vector, kept by emitters
    CNameString88 TextureId;
};
static_assert(sizeof(SParticleRecord) == 384 && offsetof(SParticleRecord, MaxLiveParticles) == 160 &&
              offsetof(SParticleRecord, EmitterSize) == 188 && offsetof(SParticleRecord, StartColor) == 240 &&
              offsetof(SParticleRecord, Wind) == 280 && offsetof(SParticleRecord, TextureId) == 288);

} // namespace kt::core
