#define HALF 0.5
uniform float4 a < string UIName = "A"; float UIMin = 0; > = float4(-1, 2.5e1, .25f, HALF);
vector<float, 4> b : register(c3) = 2;
float2 c[2] = { {1, 2}, {3, 4} };
float d = 1, e = -3;
row_major float2x3 m = {1, 2, 3, 4, 5, 6};
float4 computed = sin(1.0);
struct S { float x; };
sampler2D s0;
float4 main(float4 c : COLOR0, float2 t : TEXCOORD0) : COLOR0 { return tex2D(s0, t) * c * a; }
